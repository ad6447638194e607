# The LV2 and VST3 plug-in clients of Debian's JUCE, with fixes of ours (README, "Build
# notes"; each patch in cmake/juce-patches says what it changes and why). At configure time
# the client sources are copied into the build tree, patched there, and the LV2 and VST3
# targets compile the copies in place of the originals; the system files stay untouched.
# Configure stops when a patch no longer applies, for example after an update of JUCE.

set(tavro_juce_patches
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-client-position.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-client-state.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-client-window.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-client-manifest.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/vst3-state-trailer.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/vst3-no-exceptions.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/vst3-program-change.patch")

# Host values out of range and calls that must not crash, after the patches above.
list(APPEND tavro_juce_patches
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/vst3-host-values.patch"
    "${CMAKE_CURRENT_LIST_DIR}/juce-patches/lv2-client-host-values.patch")

# The files the two clients compile, relative to the client module's folder.
set(tavro_juce_client_files
    juce_audio_plugin_client_LV2.cpp
    juce_audio_plugin_client_VST3.cpp
    LV2/juce_LV2_Client.cpp
    VST3/juce_VST3_Wrapper.cpp)

# OFF builds the plug-in from Debian's clients as they are, to show what each fix is for: the
# host tests that check a fix fail there.
option(TAVRO_PATCH_JUCE_CLIENTS "Build the LV2 and VST3 from patched copies of JUCE's clients" ON)

function(tavro_patch_juce_clients)
    find_program(TAVRO_PATCH_PROGRAM patch)
    if(NOT TAVRO_PATCH_PROGRAM)
        message(FATAL_ERROR "The JUCE client patches need GNU patch: install it (scripts/install-deps does).")
    endif()

    get_target_property(modules juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
    set(original "${modules}/juce_audio_plugin_client")
    set(staging "${CMAKE_BINARY_DIR}/juce-clients/staging")
    set(patched "${CMAKE_BINARY_DIR}/juce-clients/juce_audio_plugin_client")

    file(REMOVE_RECURSE "${staging}")
    foreach(file IN LISTS tavro_juce_client_files)
        if(NOT EXISTS "${original}/${file}")
            message(FATAL_ERROR "JUCE's plug-in client has no ${file} under ${original}: the patches in "
                                "cmake/juce-patches were made for Debian's JUCE 7.0.5 (found ${JUCE_VERSION}).")
        endif()
        # Debian ships them with CRLF line ends; the patches are plain text.
        file(READ "${original}/${file}" text)
        string(REPLACE "\r\n" "\n" text "${text}")
        file(WRITE "${staging}/${file}" "${text}")
    endforeach()

    foreach(patch_file IN LISTS tavro_juce_patches)
        execute_process(
            COMMAND "${TAVRO_PATCH_PROGRAM}" --batch --forward --fuzz=0 --no-backup-if-mismatch
                    --reject-file=- -p1 -d "${staging}" -i "${patch_file}"
            RESULT_VARIABLE result
            OUTPUT_VARIABLE output
            ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${patch_file} no longer applies to JUCE's plug-in client in ${original} "
                                "(JUCE ${JUCE_VERSION}). Check whether this JUCE still needs the fix; if "
                                "it does, remake the patch against it.\n${output}")
        endif()
    endforeach()

    foreach(file IN LISTS tavro_juce_client_files)
        # The VST3 wrapper reaches its neighbours in utility/ by relative paths: point them
        # at the originals, which other JUCE headers include too.
        file(READ "${staging}/${file}" text)
        string(REGEX REPLACE "#include \"\\.\\./utility/([^\"]+)\"" "#include <juce_audio_plugin_client/utility/\\1>" text "${text}")
        file(WRITE "${staging}/${file}" "${text}")

        # Unchanged copies keep their time stamps, so a new configure rebuilds nothing.
        get_filename_component(folder "${patched}/${file}" DIRECTORY)
        file(MAKE_DIRECTORY "${folder}")
        file(COPY_FILE "${staging}/${file}" "${patched}/${file}" ONLY_IF_DIFFERENT)
    endforeach()

    # Every format's wrapper target compiles all client sources (each is empty unless built
    # for its own format): swap in the patched LV2 and VST3 ones everywhere.
    foreach(kind AAX ARA AU AUv3 LV2 Standalone Unity VST VST3)
        set(target juce_audio_plugin_client_${kind})
        if(NOT TARGET ${target})
            continue()
        endif()
        get_target_property(sources ${target} INTERFACE_SOURCES)
        set(swapped "")
        foreach(source IN LISTS sources)
            foreach(format LV2 VST3)
                if(source STREQUAL "${original}/juce_audio_plugin_client_${format}.cpp")
                    set(source "${patched}/juce_audio_plugin_client_${format}.cpp")
                endif()
            endforeach()
            list(APPEND swapped "${source}")
        endforeach()
        if((kind STREQUAL "LV2" OR kind STREQUAL "VST3") AND NOT "${patched}/juce_audio_plugin_client_${kind}.cpp" IN_LIST swapped)
            message(FATAL_ERROR "${target} does not compile juce_audio_plugin_client_${kind}.cpp: JUCE's CMake support changed.")
        endif()
        set_property(TARGET ${target} PROPERTY INTERFACE_SOURCES "${swapped}")
    endforeach()

    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tavro_juce_patches})
endfunction()

if(TAVRO_PATCH_JUCE_CLIENTS)
    tavro_patch_juce_clients()
endif()
