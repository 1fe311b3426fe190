/*
 * Checks how an MVMExtra segment is split into a length field, a 272-byte header and CSI data, and
 * how named header fields are found through registered layouts. The segment tests build a payload
 * with mvmPayload, wrap it with segmentBytes, parse the result and compare fields, text and bytes
 * written back. The header hook and the layout dictionary are state shared by the whole process.
 * The hook tests therefore run in child processes, and the dictionary test registers a layout name
 * of its own.
 */
#include "frame/dynamic_content.h"
#include "frame/mvm_extra_segment.h"

#include "test_bytes.h"

#include <gtest/gtest.h>

namespace {

using namespace test_bytes;

// headerLength, a 272-byte header with the named fields set, then `dataLength` CSI bytes.
Bytes mvmPayload(uint16_t headerLength, std::size_t dataLength) {
    Bytes b;
    // The length is written as given while the header stays 272 bytes. mvmPayload(300, 0)
    // therefore announces 300 header bytes but holds 272, which is how the rejection test gets a
    // payload that is too short.
    put16(b, headerLength);
    Bytes header(272);
    // The filler differs from byte to byte, so a field read at a wrong offset gives a wrong value
    // instead of a plausible zero.
    for (std::size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<uint8_t>(i * 7);
    // Stores the lowest byte first: 1024 becomes 00 04 00 00. Offsets count from the start of the
    // header, not from the length field before it.
    auto set32 = [&](std::size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k)
            header[at + k] = static_cast<uint8_t>(v >> (8 * k));
    };
    set32(0, 1024);   // IQ data size
    set32(8, 31337);  // FTM clock
    set32(52, 242);   // tones
    set32(92, 0xA5A5A5A5);
    b.insert(b.end(), header.begin(), header.end());
    for (std::size_t i = 0; i < dataLength; ++i)
        b.push_back(static_cast<uint8_t>(i));
    return b;
}

TEST(MVMExtraSegment, ReadsHeaderAndData) {
    const Bytes payload = mvmPayload(272, 1024);
    const Bytes wire = segmentBytes("MVMExtra", 1, payload);
    const MVMExtraSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
    const auto& info = segment.getMvmExtra();
    EXPECT_EQ(info.headerLength, 272);
    // 272 header bytes plus 1024 data bytes; the two bytes of the length field are not part of
    // rawData, but toBuffer puts them back.
    EXPECT_EQ(info.rawData.size(), 1296u);
    EXPECT_EQ(info.toBuffer(), payload);
    EXPECT_EQ(info.parsedHeader.getRateNFlagInterpretation().value, 0xA5A5A5A5u);
    EXPECT_EQ(segment.toString(), "MVMExtra:[hdr_len=272, csi_len=1024B, num_tone=242, ftm_clock=31337]");
    EXPECT_EQ(segment.getSyncedRawBuffer(), wire);
}

TEST(MVMExtraSegment, Rejections) {
    struct Case {
        Bytes payload;
        uint16_t version;
        const char* name;
        const char* message;
    };
    const char* insufficient = "MVMExtraSegment v1Parser cannot parse the segment with insufficient buffer length.";
    // Leaves 2 + 271 bytes, one short of what the length field announces, to test the exact
    // boundary.
    Bytes cut = mvmPayload(272, 0);
    cut.pop_back();
    // The payloads for the version and name cases are well formed, so the rejection can come from
    // nothing but the version or the name. Names are compared with case: MVMextra is not MVMExtra.
    const Case cases[] = {
        {mvmPayload(300, 0), 1, "MVMExtra", insufficient},
        {cut, 1, "MVMExtra", insufficient},
        {{}, 1, "MVMExtra", insufficient},
        {{0x10}, 1, "MVMExtra", insufficient},
        {mvmPayload(272, 0), 2, "MVMExtra", "MVMExtraSegment cannot parse the segment with version v2."},
        {mvmPayload(272, 0), 1, "MVMextra", "MVMExtraSegment cannot parse the segment named MVMextra."},
    };
    for (const auto& c : cases) {
        const Bytes wire = segmentBytes(c.name, c.version, c.payload);
        try {
            MVMExtraSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
            // Reached when the constructor does not throw, so an accepted bad segment fails the
            // test instead of passing unnoticed.
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// The hook can be installed once per process, so this runs in a child process of its own.
bool hookRewritesWhatIsKeptAndWritten() {
    MVMExtraSegment::setHeaderManipulator(
        [](IntelMVMParsedCSIHeader& h) { h.setField(IntelMVMParsedCSIHeader::kNumTonesOffset, 0); });
    MVMExtraSegment::setHeaderManipulator(
        [](IntelMVMParsedCSIHeader& h) { h.setField(IntelMVMParsedCSIHeader::kFTMClockOffset, 0); });
    const Bytes payload = mvmPayload(272, 16);
    const Bytes wire = segmentBytes("MVMExtra", 1, payload);
    const MVMExtraSegment segment(wire.data(), static_cast<uint32_t>(wire.size()));
    Bytes rewritten = payload;
    // The tones field sits at 52 in the header, and the payload has the 2-byte length field in
    // front, so bytes 54 to 57 must become zero and the others stay.
    std::fill_n(rewritten.begin() + 2 + 52, 4, 0);
    return segment.getMvmExtra().parsedHeader.numTones() == 0 &&
           segment.getMvmExtra().parsedHeader.ftmClock() == 31337 &&  // the second hook never came in
           segment.segmentPayload == rewritten &&
           segment.getSyncedRawBuffer() == segmentBytes("MVMExtra", 1, rewritten);
}

bool emptyFirstHookBlocksLaterOnes() {
    // An empty function still uses up the one installation: the hook set after it must not run, so
    // the tone count stays at the 242 that mvmPayload wrote.
    MVMExtraSegment::setHeaderManipulator({});
    MVMExtraSegment::setHeaderManipulator(
        [](IntelMVMParsedCSIHeader& h) { h.setField(IntelMVMParsedCSIHeader::kNumTonesOffset, 0); });
    const Bytes wire = segmentBytes("MVMExtra", 1, mvmPayload(272, 0));
    return MVMExtraSegment(wire.data(), static_cast<uint32_t>(wire.size())).getMvmExtra().parsedHeader.numTones() == 242;
}

TEST(MVMExtraSegmentDeathTest, HeaderHookIsInstalledOnce) {
    // In this style each death test starts the test program again for its child, so neither check
    // sees the hook the other installed, and the parent process keeps none for the other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(hookRewritesWhatIsKeptAndWritten() ? 0 : 1), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(std::exit(emptyFirstHookBlocksLaterOnes() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(MVMExtraSegment, HeaderComparison) {
    IntelMVMParsedCSIHeader a, b;
    EXPECT_EQ(a, b);
    // The last header byte lies outside the fields named in these tests, so a comparison of those
    // fields alone would miss the change.
    b.bytes[271] = 1;
    EXPECT_NE(a, b);
}

TEST(DynamicContent, DefaultMvmLayout) {
    // Must come before the queries: the interpreter finds its fields through this registration.
    IntelMVMParsedCSIHeader::registerDefaultMVMHeaderInterpretation();
    DynamicFieldInterpreter interpreter("MVMExtra", 1);
    // Offsets here count from the start of the payload, so each is the header offset plus the
    // 2-byte length field: 0 becomes 2, 8 becomes 10, 52 becomes 54 and 92 becomes 94.
    const std::tuple<const char*, uint32_t> fields[] = {
        {"IQDataSize", 2}, {"FTMClock", 10}, {"NumTones", 54}, {"RateNFlags", 94}};
    for (const auto& [name, offset] : fields) {
        const auto field = interpreter.queryField(name);
        ASSERT_TRUE(field) << name;
        EXPECT_EQ(field->offset, offset);
        EXPECT_EQ(field->type, 5);
        EXPECT_EQ(field->count, 1u);
    }
    EXPECT_FALSE(interpreter.queryField("Missing"));
    EXPECT_FALSE(DynamicContentTypeDictionary::getInstance()->queryType("MVMExtra", 2));
}

TEST(DynamicContent, RegistryAndLookups) {
    auto dictionary = DynamicContentTypeDictionary::getInstance();
    EXPECT_EQ(dictionary, DynamicContentTypeDictionary::getInstance());
    dictionary->registerType(DynamicContentType("TestLayout", 3, {{"a", 1, 0, 1}}));
    DynamicFieldInterpreter cached("TestLayout", 3);
    // This query also makes the interpreter find and keep its layout, which the check after the
    // second registration depends on.
    ASSERT_TRUE(cached.queryField("a"));
    // Registering the same name and version again replaces the layout, so field a is gone from the
    // dictionary.
    dictionary->registerType(DynamicContentType("TestLayout", 3, {{"b", 2, 4, 2}, {"b", 3, 8, 1}}));
    EXPECT_FALSE(dictionary->queryType("TestLayout", 3)->queryFieldOffset("a"));
    EXPECT_TRUE(cached.queryField("a"));  // the interpreter keeps the layout it found
    const DynamicFieldInterpreter fresh("TestLayout", 3);
    EXPECT_EQ(fresh.queryField("b")->offset, 4u);  // the first of two fields of one name
    EXPECT_FALSE(fresh.queryField("a"));

    DynamicFieldInterpreter missing("NoSuchLayout", 1);
    try {
        // On an interpreter that is not const, an unknown layout throws; the const overload called
        // below returns an empty result for the same layout.
        missing.queryField("x");
        ADD_FAILURE();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Field Type not existent: NoSuchLayout");
    }
    const DynamicFieldInterpreter& constMissing = missing;
    EXPECT_FALSE(constMissing.queryField("x"));

    DynamicContentType layout("Cache", 1, {{"x", 1, 0, 1}});
    EXPECT_FALSE(layout.queryFieldOffset("y"));
    // Has to run before the fields are cleared, since this lookup is what fills the cache.
    EXPECT_TRUE(layout.queryFieldOffset("x"));
    layout.fields.clear();
    EXPECT_TRUE(layout.queryFieldOffset("x"));  // answered from the cache
}

}  // namespace
