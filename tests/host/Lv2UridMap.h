#pragma once

#include "lv2/urid/urid.h"

#include <algorithm>
#include <string>
#include <vector>

/** The host's side of the URID map for a bare LV2 host: URIs numbered from 1 in the order
    they are asked for. */
class UridMap
{
public:
    LV2_URID_Map feature{ this, &UridMap::map };

    LV2_URID operator() (const char* uri) { return map (this, uri); }

private:
    static LV2_URID map (LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& uris = static_cast<UridMap*> (handle)->uris;
        const auto found = std::find (uris.begin(), uris.end(), uri);
        if (found != uris.end())
            return (LV2_URID) (found - uris.begin() + 1);

        uris.emplace_back (uri);
        return (LV2_URID) uris.size();
    }

    std::vector<std::string> uris;
};
