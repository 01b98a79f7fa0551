// The program walks the charmaps of the faces it opens through its own
// FT_Get_Next_Char: the code and glyph it answers are FreeType's own, for
// every installed font and each of its charmaps, walked whole and asked at
// the edges of its runs in any order, and for cmap tables made to hold what
// fonts seldom do (.notdef at a group's start, glyph ids past the face's,
// codes at the top of the range, groups out of order).
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace window_test {
namespace {

// Both files must be present: InstalledFontFiles lists them even when fc-list does not, and a path
// that can't be opened fails the test. The sans font is also the one that gets the crafted cmap
// tables.
constexpr const char* kDialogFont = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
constexpr const char* kSansFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

using NextChar = FT_ULong (*)(FT_Face, FT_ULong, FT_UInt*);

// FreeType's own, which the program's definition stands in front of.
NextChar FreeTypesOwn() {
    // RTLD_NEXT looks only in the objects loaded after this one, so it passes over the program's
    // definition and finds the library's. The lookup runs once; a null result is caught in SetUp
    // before any walk calls through it.
    static const auto next = reinterpret_cast<NextChar>(dlsym(RTLD_NEXT, "FT_Get_Next_Char"));
    return next;
}

// One answer of the function under test. Equality covers both code and glyph, so the right code
// with a wrong glyph still counts as a difference.
struct Step {
    FT_ULong code;
    FT_UInt glyph;
    bool operator==(const Step&) const = default;
};

// std::hex stays in force on a stream, so std::dec is set again before the glyph id; without it
// the id, and whatever is printed later, would come out in hex.
std::ostream& operator<<(std::ostream& out, const Step& step) {
    return out << "U+" << std::hex << step.code << std::dec << " -> glyph " << step.glyph;
}

Step Next(NextChar next, FT_Face face, FT_ULong code) {
    // A filler that is neither 0 nor a likely id: if one of the two functions failed to write the
    // glyph, the steps would differ instead of agreeing on a leftover 0.
    FT_UInt glyph = 0xDEAD;
    const FT_ULong answer = next(face, code, &glyph);
    return {answer, glyph};
}

Step Ours(FT_Face face, FT_ULong code) { return Next(&FT_Get_Next_Char, face, code); }
Step Theirs(FT_Face face, FT_ULong code) { return Next(FreeTypesOwn(), face, code); }

// Every code the charmap maps, in order, as FT_Get_First_Char and
// FT_Get_Next_Char give them (FT_Get_First_Char calls the program's).
std::vector<Step> WalkOurs(FT_Face face) {
    std::vector<Step> walk;
    FT_UInt glyph = 0;
    FT_ULong code = FT_Get_First_Char(face, &glyph);
    // Glyph 0, not code 0, marks the end, because code 0 may itself be mapped. The cap ends a walk
    // that never stops, such as one answering the same code again and again; it lies above the
    // 1,114,112 codes of Unicode.
    while (glyph != 0 && walk.size() < 2'000'000) {
        walk.push_back({code, glyph});
        code = FT_Get_Next_Char(face, code, &glyph);
    }
    return walk;
}

std::vector<Step> WalkTheirs(FT_Face face) {
    std::vector<Step> walk;
    // FT_Get_First_Char would go through the program's function, so its work is done by hand here.
    // Next answers only codes after the one given, so code 0 has to be looked up by itself first;
    // when it has no glyph, the walk starts at the first code past it.
    FT_UInt glyph = FT_Get_Char_Index(face, 0);
    FT_ULong code = 0;
    if (glyph == 0) code = FreeTypesOwn()(face, 0, &glyph);
    while (glyph != 0 && walk.size() < 2'000'000) {
        walk.push_back({code, glyph});
        code = FreeTypesOwn()(face, code, &glyph);
    }
    return walk;
}

void ExpectSameWalk(const std::vector<Step>& ours, const std::vector<Step>& theirs) {
    // With both ends given, mismatch stops at the shorter walk, so the walks are equal only if
    // both iterators reached their ends. If ours has 3 steps and the other has the same 3 and 2
    // more, the report says ours ends at step 3.
    const auto [a, b] = std::mismatch(ours.begin(), ours.end(), theirs.begin(), theirs.end());
    if (a == ours.end() && b == theirs.end()) return;
    ADD_FAILURE() << "walks part at step " << (a - ours.begin()) << " of " << ours.size() << " / " << theirs.size()
                  << ": ours " << (a == ours.end() ? std::string("ends") : testing::PrintToString(*a))
                  << ", FreeType's " << (b == theirs.end() ? std::string("ends") : testing::PrintToString(*b));
}

// The charmaps a face can walk: FreeType sets any but those of variation
// sequences (format 14).
std::vector<FT_CharMap> Charmaps(FT_Face face) {
    // The pointers belong to the face and are good only until FT_Done_Face.
    std::vector<FT_CharMap> charmaps;
    for (int i = 0; i < face->num_charmaps; ++i) {
        if (FT_Get_CMap_Format(face->charmaps[i]) != 14) charmaps.push_back(face->charmaps[i]);
    }
    return charmaps;
}

// Walks each charmap of the face whole, then asks at the edges of its runs
// of consecutive codes and at codes given, from the top down (each a jump
// back) and one step on from each answer, with the charmaps taken in turn.
void ExpectFreeTypesAnswers(FT_Face face, std::set<FT_ULong> codes = {}) {
    // The last two values need a 64-bit FT_ULong. Cut to 32 bits they would be 0 and 0x41, so they
    // show whether both functions treat the high bits alike.
    codes.insert({0, 1, 0x7F, 0xFFFF, 0x10000, 0xFFFFFFFE, 0xFFFFFFFF, 0x100000000, 0x100000041});
    const std::vector<FT_CharMap> charmaps = Charmaps(face);
    for (std::size_t i = 0; i < charmaps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "charmap " << i << " (" << charmaps[i]->platform_id << ", "
                                        << charmaps[i]->encoding_id << ")");
        // Both walks read the face's current charmap, so it has to be set before either starts.
        ASSERT_EQ(FT_Set_Charmap(face, charmaps[i]), 0);
        const std::vector<Step> theirs = WalkTheirs(face);
        ExpectSameWalk(WalkOurs(face), theirs);
        for (std::size_t n = 0; n < theirs.size(); ++n) {
            // For codes 0x41 to 0x5A followed by 0x61, 0x5A ends a run and 0x61 starts one, which
            // adds 0x59 to 0x5B and 0x60 to 0x62. The tests on n come first so that no step
            // outside the vector is read.
            const bool starts = n == 0 || theirs[n - 1].code + 1 != theirs[n].code;
            const bool ends = n + 1 == theirs.size() || theirs[n].code + 1 != theirs[n + 1].code;
            if (starts || ends) codes.insert({theirs[n].code - 1, theirs[n].code, theirs[n].code + 1});
        }
    }
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        // With several charmaps, the current one changes between one question and the next at the
        // same code, so an answer that leaned on a position remembered from another charmap would
        // show up as a difference.
        for (std::size_t i = 0; i < charmaps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "after U+" << std::hex << *code << std::dec << " in charmap " << i);
            ASSERT_EQ(FT_Set_Charmap(face, charmaps[i]), 0);
            const Step answer = Theirs(face, *code);
            EXPECT_EQ(Ours(face, *code), answer);
            // Glyph 0 means no code follows, so there is nothing to step on from. Otherwise the
            // second question continues from the answer, as a walk does.
            if (answer.glyph != 0) {
                EXPECT_EQ(Ours(face, answer.code), Theirs(face, answer.code));
            }
        }
    }
}

std::vector<std::string> InstalledFontFiles() {
    // Starting from the two known fonts keeps the list from being empty when fc-list is missing or
    // prints nothing. The set also drops duplicates: fc-list can name a collection file once for
    // each of its faces.
    std::set<std::string> files{kDialogFont, kSansFont};
    // The doubled backslash leaves a backslash and an n in the command, which fc-list itself turns
    // into a line break after each path.
    if (FILE* list = popen("fc-list --format '%{file}\\n' 2>/dev/null", "r")) {
        char line[4096];
        while (std::fgets(line, sizeof line, list) != nullptr) {
            std::string file(line);
            while (!file.empty() && file.back() == '\n') file.pop_back();
            if (!file.empty()) files.insert(file);
        }
        pclose(list);
    }
    return {files.begin(), files.end()};
}

class CharmapWalkTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(FreeTypesOwn(), nullptr);
        // If both names led to one function, every comparison would pass without testing anything.
        ASSERT_NE(FreeTypesOwn(), &FT_Get_Next_Char);
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
    }
    void TearDown() override { FT_Done_FreeType(library_); }
    // Starts null because TearDown runs even when SetUp stops early; FT_Done_FreeType answers a
    // null library with an error code.
    FT_Library library_ = nullptr;
};

TEST_F(CharmapWalkTest, EveryInstalledFontWalksAsFreeTypeDoes) {
    const std::vector<std::string> files = InstalledFontFiles();
    EXPECT_GE(files.size(), 2u);
    for (const std::string& file : files) {
        FT_Face face = nullptr;
        // Index -1 opens the file only to learn how many faces it holds; a collection has more
        // than one. That handle is released before the loop reuses the variable.
        ASSERT_EQ(FT_New_Face(library_, file.c_str(), -1, &face), 0) << file;
        const FT_Long faces = face->num_faces;
        FT_Done_Face(face);
        for (FT_Long index = 0; index < faces; ++index) {
            SCOPED_TRACE(testing::Message() << file << " face " << index);
            ASSERT_EQ(FT_New_Face(library_, file.c_str(), index, &face), 0);
            ExpectFreeTypesAnswers(face);
            FT_Done_Face(face);
        }
    }
}

// cmap tables made for the cases below, put into a copy of DejaVu Sans.
struct Group {
    // Both ends are included and glyph belongs to start, rising by one with each code: {0x41,
    // 0x5A, 36} maps 0x41 to 36 and 0x5A to 61.
    std::uint32_t start;
    std::uint32_t end;
    std::uint32_t glyph;
};

// When same_as is 0 or more it must be the index of an earlier entry, and the groups given here
// are ignored.
struct Subtable {
    std::uint16_t platform;
    std::uint16_t encoding;
    std::vector<Group> groups;
    std::uint32_t groups_claimed_beyond = 0;  // a count past the groups there
    int same_as = -1;                         // a record of an earlier subtable's bytes
};

// Font files are big-endian: 0x1234 is stored as 0x12, 0x34. Bits above the low 16 are dropped,
// and the bytes must already exist, since nothing here grows the vector.
void Put16(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
    out[at] = static_cast<unsigned char>(value >> 8);
    out[at + 1] = static_cast<unsigned char>(value);
}

void Put32(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value) {
    Put16(out, at, value >> 16);
    Put16(out, at + 2, value & 0xFFFF);
}

std::vector<unsigned char> Cmap(const std::vector<Subtable>& subtables) {
    // The 4-byte header and one 8-byte record per subtable come first, the subtables after them.
    // New bytes are zero, which serves for the fields never written. With two subtables the
    // records end at 20; a first one of 3 groups takes 16 + 36 = 52 bytes, so the second starts at
    // 72.
    std::vector<unsigned char> cmap(4 + 8 * subtables.size());
    Put16(cmap, 2, static_cast<std::uint32_t>(subtables.size()));
    std::vector<std::uint32_t> offsets;
    for (std::size_t i = 0; i < subtables.size(); ++i) {
        const Subtable& subtable = subtables[i];
        // Taken before the resize, this is where the new subtable's bytes will begin.
        std::uint32_t offset = static_cast<std::uint32_t>(cmap.size());
        if (subtable.same_as >= 0) {
            offset = offsets[static_cast<std::size_t>(subtable.same_as)];
        } else {
            const std::size_t length = 16 + 12 * subtable.groups.size();
            cmap.resize(cmap.size() + length);
            Put16(cmap, offset, 12);
            Put32(cmap, offset + 4, static_cast<std::uint32_t>(length));
            // The length written above covers the groups really there, while this count may claim
            // more; that mismatch is what the last crafted case relies on.
            Put32(cmap, offset + 12,
                  static_cast<std::uint32_t>(subtable.groups.size()) + subtable.groups_claimed_beyond);
            for (std::size_t n = 0; n < subtable.groups.size(); ++n) {
                Put32(cmap, offset + 16 + 12 * n, subtable.groups[n].start);
                Put32(cmap, offset + 20 + 12 * n, subtable.groups[n].end);
                Put32(cmap, offset + 24 + 12 * n, subtable.groups[n].glyph);
            }
        }
        // Pushed for shared subtables too, so that offsets stays in step with the indices same_as
        // uses.
        offsets.push_back(offset);
        Put16(cmap, 4 + 8 * i, subtable.platform);
        Put16(cmap, 6 + 8 * i, subtable.encoding);
        Put32(cmap, 8 + 8 * i, offset);
    }
    return cmap;
}

// The font with its cmap table's record pointed at cmap, added at the end.
std::vector<unsigned char> WithCmap(std::vector<unsigned char> font, const std::vector<unsigned char>& cmap) {
    // Rounds the size up to a multiple of 4, where font tables begin: 10 becomes 12. Adding the
    // new table at the end leaves the offsets of all the others valid.
    font.resize((font.size() + 3) / 4 * 4);
    const std::uint32_t at = static_cast<std::uint32_t>(font.size());
    font.insert(font.end(), cmap.begin(), cmap.end());
    const std::size_t tables = static_cast<std::size_t>(font[4] << 8 | font[5]);
    for (std::size_t i = 0; i < tables; ++i) {
        // The 12-byte header is followed by 16-byte records, each with its tag first, the table's
        // offset at 8 and its length at 12.
        const std::size_t record = 12 + 16 * i;
        if (std::string(font.begin() + static_cast<long>(record), font.begin() + static_cast<long>(record) + 4) ==
            "cmap") {
            Put32(font, record + 8, at);
            Put32(font, record + 12, static_cast<std::uint32_t>(cmap.size()));
        }
    }
    return font;
}

struct CraftedCase {
    const char* name;
    std::vector<Subtable> subtables;
    int charmaps_freetype_keeps;
};

// The glyph count lets groups run over the face's last id: starting at glyphs - 5, code 0x45 gets
// the last glyph and 0x46 the first id past it. In the 2^32 case, 0x500 maps to 0xFFFFFF80, so the
// sum passes 32 bits at code 0x580.
std::vector<CraftedCase> CraftedCases(std::uint32_t glyphs) {
    // Ordered groups that don't overlap, used as the good subtable that remains when the one
    // beside it is rejected.
    const std::vector<Group> plain{{0x41, 0x5A, 36}, {0x61, 0x7A, 68}, {0x3042, 0x3045, 100}};
    return {
        {"a group's first glyph is .notdef",
         {{3, 10, {{0x20, 0x25, 0}, {0x30, 0x30, 0}, {0x31, 0x31, 7}, {0x40, 0x45, 1}, {0x50, 0x51, 0}}}},
         1},
        {"glyph ids at and past the face's last",
         {{3, 10, {{0x41, 0x60, glyphs - 5}, {0x100, 0x110, glyphs}, {0x200, 0x200, glyphs - 1},
                   {0x201, 0x201, 0}, {0x300, 0x305, 0xFFFFFFF0}, {0x400, 0x401, 5}}}},
         1},
        {"glyph ids that pass 2^32 within a group",
         {{3, 10, {{0x500, 0x5FF, 0xFFFFFF80}, {0x600, 0x6FF, 0}, {0x700, 0x700, 9}}}},
         1},
        {"codes at the top of the range",
         {{3, 10, {{0x41, 0x42, 3}, {0xFFFFFF00, 0xFFFFFFFD, 10}, {0xFFFFFFFE, 0xFFFFFFFF, 20}}}},
         1},
        {".notdef at the last code there is",
         {{3, 10, {{0x41, 0x42, 3}, {0xFFFFFFF0, 0xFFFFFFFE, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0}}}},
         1},
        {"the last code there is mapped alone", {{3, 10, {{0xFFFFFFFF, 0xFFFFFFFF, 4}}}}, 1},
        {"no groups", {{3, 10, {}}}, 1},
        {"two charmaps of different groups", {{0, 4, plain}, {3, 10, {{0x30, 0x39, 19}, {0x4E00, 0x4E10, 50}}}}, 2},
        {"one subtable under two records", {{0, 4, plain}, {3, 10, {}, 0, 0}}, 2},
        {"groups out of order beside a good subtable", {{0, 4, {{0x50, 0x60, 3}, {0x20, 0x30, 10}}}, {3, 10, plain}},
         1},
        {"overlapping groups under the good subtable's platform and encoding",
         {{3, 10, {{0x20, 0x30, 3}, {0x30, 0x40, 20}}}, {3, 10, plain}},
         1},
        {"two good subtables of one platform and encoding",
         {{3, 10, plain}, {3, 10, {{0x41, 0x5A, 200}, {0x100, 0x120, 300}}}},
         2},
        {"a group ending before it starts", {{0, 4, {{0x30, 0x20, 3}}}, {3, 10, plain}}, 1},
        {"a count of groups past the table's length", {{0, 4, plain, 1}, {3, 10, plain}}, 1},
    };
}

TEST_F(CharmapWalkTest, CraftedTablesWalkAsFreeTypeDoes) {
    std::ifstream in(kSansFont, std::ios::binary);
    const std::vector<unsigned char> font{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Shows that the file was read and holds the 12-byte header WithCmap takes the table count
    // from.
    ASSERT_GT(font.size(), 12u);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(library_, kSansFont, 0, &face), 0);
    const auto glyphs = static_cast<std::uint32_t>(face->num_glyphs);
    FT_Done_Face(face);
    const std::string path = testing::TempDir() + "charmap_walk_test.ttf";
    for (const CraftedCase& crafted : CraftedCases(glyphs)) {
        SCOPED_TRACE(crafted.name);
        const std::vector<unsigned char> bytes = WithCmap(font, Cmap(crafted.subtables));
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before FreeType opens the file.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_EQ(FT_New_Face(library_, path.c_str(), 0, &face), 0);
        // The case holds what it says: FreeType kept the good subtables only.
        EXPECT_EQ(face->num_charmaps, crafted.charmaps_freetype_keeps);
        std::set<FT_ULong> codes;
        for (const Subtable& subtable : crafted.subtables) {
            for (const Group& group : subtable.groups) {
                // 1UL makes the sums as wide as FT_ULong: a group ending at 0xFFFFFFFF also asks
                // at 0x100000000, where 32-bit arithmetic would wrap to 0.
                codes.insert({group.start - 1UL, group.start, group.start + 1UL, group.end - 1UL, group.end,
                              group.end + 1UL});
            }
        }
        ExpectFreeTypesAnswers(face, codes);
        // Closed before the next case overwrites the same file, which an open face may still be
        // reading from.
        FT_Done_Face(face);
    }
    std::remove(path.c_str());
}

}  // namespace
}  // namespace window_test
