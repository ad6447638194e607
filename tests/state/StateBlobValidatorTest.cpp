// The structure check that outside bytes pass before the tree reader sees them, on
// hand-made streams: one well-formed tree of every value kind, then one malformation each.

#include "state/StateTestSupport.h"
#include "engine/StateBlobValidator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
    /** Writes the tree stream format by hand: strings with their terminator, compressed
        counts, and values as size + kind byte + payload. */
    class Stream
    {
    public:
        // Each writer appends through write(), so strings carry their terminator and counts take
        // the compressed form, byte for byte as the stream's own writers produce them.
        Stream& text (const char* s) { return write ([s] (auto& out) { out.writeString (s); }); }
        Stream& count (int n) { return write ([n] (auto& out) { out.writeCompressedInt (n); }); }
        // raw() is for headers and kind bytes written without encoding, such as a count header
        // with more value bytes than a count may have; each int contributes exactly one byte.
        Stream& raw (std::initializer_list<int> bytes)
        {
            for (auto b : bytes)
                block.append (&b, 1);  // the low byte
            return *this;
        }

        Stream& int32 (int v) { return write ([v] (auto& out) { out.writeInt (v); }); }
        // An int's size is 5: the kind byte plus four payload bytes.
        Stream& intValue (int v) { return count (5).raw ({ 1 }).int32 (v); }
        // 9 is the kind byte plus the eight bytes of the double.
        Stream& doubleValue (double v) { return count (9).raw ({ 4 }).write ([v] (auto& out) { out.writeDouble (v); }); }
        // The size counts the kind byte and the terminator, so "nan" gives 3 + 2 = 5.
        Stream& stringValue (const char* s) { return count ((int) std::strlen (s) + 2).raw ({ 5 }).text (s); }

        /** A tree node with no properties and no children. */
        Stream& leaf (const char* type) { return text (type).count (0).count (0); }

        juce::MemoryBlock bytes() const { return block; }

    private:
        template <typename Fn>
        Stream& write (Fn&& fn)
        {
            // With the append flag each call starts writing at the end of block, and the stream
            // leaves block sized to what was written when it is destroyed at the end of the call,
            // so chained calls land in order.
            juce::MemoryOutputStream out (block, true);
            fn (out);
            return *this;
        }

        juce::MemoryBlock block;
    };

    // The wrapper most tests use; RejectsEachMalformation calls isWellFormed directly so that it
    // can pass a null pointer for empty blocks.
    bool accepts (const juce::MemoryBlock& b)
    {
        return tavro::StateBlobValidator::isWellFormed (b.getData(), b.getSize());
    }

    /** A chain of `levels` nodes below the root. */
    juce::MemoryBlock nested (int levels)
    {
        // Each level adds a child count of 1, the child's type and its zero property count. Only
        // the innermost node needs a closing zero child count, since each parent's single child is
        // the rest of the stream; nested (0) is the root with no properties and no children.
        Stream s;
        s.text ("Parameters").count (0);
        for (int i = 0; i < levels; ++i)
            s.count (1).text ("n").count (0);
        s.count (0);
        return s.bytes();
    }

    /** A tree with one property of every kind the reader knows, and one child. */
    juce::MemoryBlock everyKind()
    {
        // Built with ValueTree and toBlob rather than by hand, so the bytes are exactly what the
        // library writes; the truncation and round-trip tests rely on that.
        juce::ValueTree root ("Parameters");
        root.setProperty ("int", 42, nullptr);
        root.setProperty ("int64", (juce::int64) 1 << 40, nullptr);
        root.setProperty ("yes", true, nullptr);
        root.setProperty ("no", false, nullptr);
        root.setProperty ("double", -0.25, nullptr);
        root.setProperty ("text", "1.3.3", nullptr);
        root.setProperty ("empty", "", nullptr);
        // The last element is itself a list, so the stream holds a list within a list.
        root.setProperty ("list", juce::Array<juce::var> { 1, 2.5, "x", juce::Array<juce::var> { 3 } }, nullptr);
        // Binary data with a zero byte inside it.
        root.setProperty ("data", juce::var (juce::MemoryBlock ("\x01\x02\x00\x03", 4)), nullptr);
        juce::ValueTree child ("PARAM");
        child.setProperty ("id", "VOICE1 LEVEL", nullptr).setProperty ("value", 0.5, nullptr);
        root.appendChild (child, nullptr);
        return tavro::StateTest::toBlob (root);
    }

    struct Malformed
    {
        // Printed when the validator accepts a stream it should refuse.
        const char* name;
        juce::MemoryBlock bytes;
    };

    // Every hand-built case starts with the root type; the caller writes the property count next.
    Stream root() { return Stream().text ("Parameters"); }

    std::vector<Malformed> malformed()
    {
        // Wraps one property named p around whatever value bytes the callback writes, then closes
        // the root with zero children, so each value case differs from a well-formed tree only in
        // those bytes.
        const auto withValue = [] (std::function<void (Stream&)> value)
        {
            auto s = root();
            s.count (1).text ("p");
            value (s);
            s.count (0);
            return s.bytes();
        };

        // Text the loader reads as a number: a "value" property, or anything in the pattern store.
        const auto withNumberText = [] (const char* text)
        {
            auto s = root();
            // The bad text is the root's "value" property, and the child miscData holds a harmless
            // "0.5" under Time, so only the first text can cause the refusal.
            s.count (1).text ("value").stringValue (text).count (1);
            s.text ("miscData").count (1).text ("Time").stringValue ("0.5").count (0);
            return s.bytes();
        };
        const auto withStoreText = [] (const char* text)
        {
            auto s = root();
            // Here the root has no properties, and the bad text is the Time property of its one
            // child, miscData.
            s.count (0).count (1).text ("miscData").count (1).text ("Time").stringValue (text).count (0);
            return s.bytes();
        };

        // Each entry breaks one rule; "no property count" stops right after the type, and "too
        // deep" sits one level past maxDepth, matched by the nesting-at-the-limit case that must
        // be accepted.
        return {
            { "no bytes", {} },
            { "unterminated type", juce::MemoryBlock ("Parameters", 10) },
            { "empty type", Stream().leaf ("").bytes() },
            { "no property count", root().bytes() },
            { "negative property count", root().raw ({ 0x81, 1 }).count (0).bytes() },
            { "property count beyond the bytes", root().count (1000).text ("a").intValue (1).count (0).bytes() },
            { "count of more than four bytes", root().raw ({ 5, 1, 0, 0, 0, 0 }).count (0).bytes() },
            { "count -1 in four bytes", root().count (0).raw ({ 4, 0xff, 0xff, 0xff, 0xff }).bytes() },
            { "largest child count", root().count (0).raw ({ 4, 0xff, 0xff, 0xff, 0x7f }).bytes() },
            { "negative child count", root().count (0).raw ({ 0x81, 1 }).leaf ("a").bytes() },
            { "child count beyond the bytes", root().count (0).count (3).leaf ("a").leaf ("b").bytes() },
            { "no child count", root().count (0).bytes() },
            { "empty property name", root().count (1).text ("").intValue (1).count (0).bytes() },
            { "unterminated property name", root().count (1).raw ({ 'a', 'b' }).bytes() },
            { "too deep", nested (tavro::StateBlobValidator::maxDepth + 1) },
            { "int of 3 bytes", withValue ([] (Stream& s) { s.count (4).raw ({ 1, 0, 0, 0 }); }) },
            { "int of 5 bytes", withValue ([] (Stream& s) { s.count (6).raw ({ 1, 0, 0, 0, 0, 0 }); }) },
            { "double of 4 bytes", withValue ([] (Stream& s) { s.count (5).raw ({ 4, 0, 0, 0, 0 }); }) },
            { "int64 of 4 bytes", withValue ([] (Stream& s) { s.count (5).raw ({ 6, 0, 0, 0, 0 }); }) },
            { "bool with payload", withValue ([] (Stream& s) { s.count (2).raw ({ 2, 1 }); }) },
            { "value size beyond the bytes", withValue ([] (Stream& s) { s.count (50).raw ({ 5, 'x', 0 }); }) },
            { "negative value size", withValue ([] (Stream& s) { s.raw ({ 0x81, 5 }); }) },
            { "NaN", withValue ([] (Stream& s) { s.doubleValue (std::nan ("")); }) },
            { "infinity", withValue ([] (Stream& s) { s.doubleValue (HUGE_VAL); }) },
            { "minus infinity", withValue ([] (Stream& s) { s.doubleValue (-HUGE_VAL); }) },
            { "text inf", withNumberText ("inf") },
            { "text -INF", withNumberText ("-INF") },
            { "text nan", withNumberText ("nan") },
            { "text NaN with blanks", withNumberText ("  NaN") },
            { "text 1e999", withNumberText ("1e999") },
            { "text nan in the pattern store", withStoreText ("nan") },
            { "NaN in a list", withValue ([] (Stream& s) { s.count (14).raw ({ 7 }).count (1).doubleValue (std::nan ("")); }) },
            { "list count beyond the bytes", withValue ([] (Stream& s) { s.count (3).raw ({ 7 }).count (100); }) },
            { "list longer than its size", withValue ([] (Stream& s) { s.count (9).raw ({ 7 }).count (1).intValue (1); }) },
            { "negative list count", withValue ([] (Stream& s) { s.count (3).raw ({ 7, 0x81, 1 }); }) },
        };
    }
}

namespace
{
    using Validator = tavro::StateBlobValidator;

    /** A root with `numProperties` integer properties named "p0", "p1"... */
    Stream& properties (Stream& s, int numProperties, int firstName = 0)
    {
        // Every property is an int value of size 5, so a node with n properties adds exactly n
        // values.
        s.count (numProperties);
        for (int i = 0; i < numProperties; ++i)
            s.text (("p" + juce::String (firstName + i)).toRawUTF8()).intValue (i);
        return s;
    }

    /** A root with `numChildren` children, each with the given number of leaves. */
    juce::MemoryBlock family (int numChildren, int leavesEach, int leavesOfTheLast)
    {
        // The node total is 1 + numChildren + all leaves: family (64, 1000, 1000) gives 1 + 64 +
        // 64 × 1000 = 64,065.
        auto s = root();
        s.count (0).count (numChildren);
        for (int c = 0; c < numChildren; ++c)
        {
            // Only the last child takes leavesOfTheLast, so a node total can be set to an exact
            // number.
            const int leaves = c == numChildren - 1 ? leavesOfTheLast : leavesEach;
            s.text ("c").count (0).count (leaves);
            for (int l = 0; l < leaves; ++l)
                s.leaf ("l");
        }
        return s.bytes();
    }

    /** `numProperties` properties spread over children of at most the allowed width, their
        names taken in turn from `numNames` ("p0" to "p<numNames - 1>"). */
    juce::MemoryBlock spread (int numProperties, int numNames)
    {
        const int perNode = Validator::maxPropertiesPerNode;
        // Ceiling division: with a width of 250, 600 properties need (600 + 249) / 250 = 3
        // children, holding 250, 250 and 100.
        const int numChildren = (numProperties + perNode - 1) / perNode;
        auto s = root();
        s.count (0).count (numChildren);
        for (int c = 0, written = 0; c < numChildren; ++c)
        {
            const int here = juce::jmin (perNode, numProperties - written);
            s.text ("c").count (here);
            for (int i = 0; i < here; ++i, ++written)
                s.text (("p" + juce::String (written % numNames)).toRawUTF8()).intValue (i);
            s.count (0);
        }
        return s.bytes();
    }

    /** One property holding a list of `numElements` integers. */
    juce::MemoryBlock list (int numElements)
    {
        // The tree holds numElements + 1 values: the list property and each of its elements.
        juce::Array<juce::var> elements;
        for (int i = 0; i < numElements; ++i)
            elements.add (i);
        juce::ValueTree tree ("Parameters");
        tree.setProperty ("list", elements, nullptr);
        return tavro::StateTest::toBlob (tree);
    }

    /** A blob of exactly `size` bytes: a root whose one text property fills it. */
    juce::MemoryBlock ofSize (size_t size)
    {
        const auto withText = [] (int length)
        {
            const auto text = juce::String::repeatedString ("a", length);
            auto s = root();
            // The value size counts the kind byte and the terminator, as stringValue does.
            s.count (1).text ("t").count (length + 2).raw ({ 5 }).text (text.toRawUTF8()).count (0);
            return s.bytes();
        };

        // The size of the text's own count depends on the length; a second pass settles it.
        auto blob = withText ((int) size - 32);
        // The second pass adds the shortfall: if the first blob came out 13 bytes short, the text
        // grows by 13; the result is exact as long as the longer length still encodes its count in
        // the same number of bytes.
        return withText ((int) size - 32 + (int) size - (int) blob.getSize());
    }

    struct Bound
    {
        const char* name;
        // For nodes in all, the limit blob has 1 + 16 + 15 × 1023 + (maxNodes − 1 − 16 − 15 ×
        // 1023) = maxNodes nodes. For distinct names, maxDistinctNames − 2 property names plus the
        // two types make exactly maxDistinctNames. A list of maxValues − 1 elements is maxValues
        // values with its property.
        std::function<juce::MemoryBlock()> atTheLimit, beyond;
    };

    /** Each bound: a blob that holds as much as allowed, and one that holds one more. Each
        pair differs only where its bound counts. */
    const Bound bounds[] = {
        { "properties in one node",
          [] { auto s = root(); return properties (s, Validator::maxPropertiesPerNode).count (0).bytes(); },
          [] { auto s = root(); return properties (s, Validator::maxPropertiesPerNode + 1).count (0).bytes(); } },
        { "children of one node",
          [] { return family (Validator::maxChildrenPerNode, 0, 0); },
          [] { return family (Validator::maxChildrenPerNode + 1, 0, 0); } },
        { "nodes in all",
          [] { return family (16, 1023, Validator::maxNodes - 1 - 16 - 15 * 1023); },
          [] { return family (16, 1023, Validator::maxNodes - 16 - 15 * 1023); } },
        { "properties in all",
          [] { return spread (Validator::maxValues, Validator::maxPropertiesPerNode); },
          [] { return spread (Validator::maxValues + 1, Validator::maxPropertiesPerNode); } },
        { "list elements and properties in all",
          [] { return list (Validator::maxValues - 1); },
          [] { return list (Validator::maxValues); } },
        { "distinct names",
          [] { return spread (Validator::maxDistinctNames - 2, Validator::maxDistinctNames); },
          [] { return spread (Validator::maxDistinctNames - 1, Validator::maxDistinctNames); } },
        { "bytes",
          [] { return ofSize (Validator::maxBytes); },
          [] { return ofSize (Validator::maxBytes + 1); } },
    };
}

TEST (StateBlobValidator, BoundsWhatABlobMayHold)
{
    // A bound that is never enforced shows up as the beyond case accepted; one enforced too early
    // shows up as the limit case refused.
    for (const auto& bound : bounds)
    {
        const auto atTheLimit = bound.atTheLimit(), beyond = bound.beyond();
        EXPECT_TRUE (accepts (atTheLimit)) << bound.name << " at the limit";
        EXPECT_FALSE (accepts (beyond)) << bound.name << ", one more than allowed";
    }
}

TEST (StateBlobValidator, MeasuresWhatItsBoundsCount)
{
    // 600 properties over three children named from 300 names; the two node types are names.
    const auto spreadOut = spread (600, 300);
    // measure gives the counts that the bounds apply to, or nothing when the stream is malformed.
    const auto contents = Validator::measure (spreadOut.getData(), spreadOut.getSize());
    ASSERT_TRUE (contents.has_value());
    // bytes is the size of the whole blob.
    EXPECT_EQ (contents->bytes, spreadOut.getSize());
    // The root and its three children.
    EXPECT_EQ (contents->nodes, 4);
    EXPECT_EQ (contents->values, 600);
    // Each of the 300 names is used twice, so only 300 count, plus the two types.
    EXPECT_EQ (contents->distinctNames, 302);

    // A list is one value, and so is each of its elements.
    const auto listed = list (10);
    // list (10) makes 11 values; the two names are Parameters and list.
    ASSERT_TRUE (Validator::measure (listed.getData(), listed.getSize()).has_value());
    EXPECT_EQ (Validator::measure (listed.getData(), listed.getSize())->values, 11);
    EXPECT_EQ (Validator::measure (listed.getData(), listed.getSize())->distinctNames, 2);

    // Dropping the last byte removes the final child's zero child count, so the stream ends early
    // and measure gives nothing.
    const auto broken = juce::MemoryBlock (spreadOut.getData(), spreadOut.getSize() - 1);
    EXPECT_FALSE (Validator::measure (broken.getData(), broken.getSize()).has_value());
}

TEST (StateBlobValidator, RefusesStatesThatWouldLoadSlowly)
{
    // Shapes that are well formed but cost the reader seconds: many distinct properties in
    // one node (a linear search for each), and many nodes.
    auto withProperties = root();
    // 80,000 properties, each under its own name.
    properties (withProperties, 80000).count (0);
    EXPECT_FALSE (accepts (withProperties.bytes())) << "80,000 properties in the root";

    EXPECT_FALSE (accepts (family (64, 1000, 1000))) << "64,065 nodes";

    auto proc = tavro::StateTest::makeProcessor();
    // A real save, then 20 further copies of its miscData child appended to the root: each copy
    // alone is a shape that saves produce, but together they pass one of the bounds.
    auto saved = tavro::StateTest::parse (tavro::StateTest::save (*proc));
    for (int i = 0; i < 20; ++i)
        saved.appendChild (saved.getChildWithName ("miscData").createCopy(), nullptr);
    EXPECT_FALSE (accepts (tavro::StateTest::toBlob (saved))) << "a saved state with 20 more copies of the pattern store";
}

TEST (StateBlobValidator, AcceptsWellFormedTrees)
{
    // The whole stream is P, its terminator and two zero counts.
    EXPECT_TRUE (accepts (Stream().leaf ("P").bytes())) << "the smallest tree";
    EXPECT_TRUE (accepts (everyKind())) << "every value kind";
    EXPECT_TRUE (accepts (nested (tavro::StateBlobValidator::maxDepth))) << "nesting at the limit";
    // A value size of zero, with no kind byte after it.
    EXPECT_TRUE (accepts (root().count (1).text ("v").count (0).count (0).bytes())) << "a void value";
    EXPECT_TRUE (accepts (root().count (1).text ("v").stringValue ("12.5 dB").count (0).bytes())) << "text that reads as a finite number";
    EXPECT_TRUE (accepts (root().count (1).text ("name").stringValue ("Nancy").count (0).bytes())) << "text that is not read as a number";
    // The child count is a lone header byte with the sign flag set and no value bytes.
    EXPECT_TRUE (accepts (root().count (0).raw ({ 0x80 }).bytes())) << "a count of minus zero";

    auto proc = tavro::StateTest::makeProcessor();
    // Keeps the bounds from being set below what a fresh processor saves.
    EXPECT_TRUE (accepts (tavro::StateTest::save (*proc))) << "a saved state";
}

TEST (StateBlobValidator, RejectsEachMalformation)
{
    for (const auto& m : malformed())
        EXPECT_FALSE (tavro::StateBlobValidator::isWellFormed (m.bytes.getSize() > 0 ? m.bytes.getData() : nullptr, m.bytes.getSize())) << m.name;

    // Null data with a nonzero size must be refused rather than read.
    EXPECT_FALSE (tavro::StateBlobValidator::isWellFormed (nullptr, 100)) << "no data";
}

TEST (StateBlobValidator, RejectsEveryTruncation)
{
    const auto blob = everyKind();
    // Every proper prefix, from zero bytes to one short of the whole, must fail; ASSERT stops at
    // the first accepted prefix instead of reporting each longer one.
    for (size_t size = 0; size < blob.getSize(); ++size)
        ASSERT_FALSE (tavro::StateBlobValidator::isWellFormed (blob.getData(), size)) << "first " << size << " bytes";
}

TEST (StateBlobValidator, WhatItAcceptsTheReaderReadsWhole)
{
    // The reader must build exactly the tree that was written, no more and no less.
    const auto blob = everyKind();
    ASSERT_TRUE (accepts (blob));
    const auto tree = juce::ValueTree::readFromData (blob.getData(), blob.getSize());
    // Reading and writing back must give the same bytes, so nothing the validator accepted was
    // skipped or misread by the reader.
    EXPECT_EQ (tavro::StateTest::toBlob (tree), blob);
}
