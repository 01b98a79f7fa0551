// The program opens font files through its own FT_New_Face, which reads them
// in blocks instead of mapping them: the glyphs come out as FreeType draws
// them from the whole file in memory, and a file that is not a font, or a
// face it does not hold, fails as FreeType's own call does, leaving nothing
// open.
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace window_test {
namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";

// The descriptor the next open gets: one left open by a failed call shows.
int NextDescriptor() {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(fd);
    return fd;
}

std::vector<unsigned char> Rendered(FT_Face face, FT_ULong code, FT_UInt pixels) {
    EXPECT_EQ(FT_Set_Pixel_Sizes(face, 0, pixels), 0);
    EXPECT_EQ(FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT), 0);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::vector<unsigned char> bytes{static_cast<unsigned char>(bitmap.width), static_cast<unsigned char>(bitmap.rows)};
    for (unsigned row = 0; row < bitmap.rows; ++row) {
        const unsigned char* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
        bytes.insert(bytes.end(), line, line + bitmap.width);
    }
    return bytes;
}

class FontFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&library_), 0); }
    void TearDown() override { FT_Done_FreeType(library_); }
    FT_Library library_ = nullptr;
};

TEST_F(FontFileTest, GlyphsAreTheOnesOfTheWholeFile) {
    std::ifstream in(kFont, std::ios::binary);
    const std::vector<unsigned char> whole{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(whole.empty());
    FT_Face read = nullptr;
    FT_Face in_memory = nullptr;
    ASSERT_EQ(FT_New_Face(library_, kFont, 0, &read), 0);
    ASSERT_EQ(FT_New_Memory_Face(library_, whole.data(), static_cast<FT_Long>(whole.size()), 0, &in_memory), 0);
    EXPECT_EQ(read->num_glyphs, in_memory->num_glyphs);
    // Letters, the window's kana and kanji, and glyphs far apart in the file.
    for (FT_ULong code : {0x41UL, 0x57UL, 0x67UL, 0x7D42UL, 0x4E86UL, 0xFF8DUL, 0x30D8UL, 0x9F98UL}) {
        for (FT_UInt pixels : {12u, 16u}) {
            SCOPED_TRACE(testing::Message() << "U+" << std::hex << code << std::dec << " at " << pixels << " px");
            EXPECT_EQ(FT_Get_Char_Index(read, code), FT_Get_Char_Index(in_memory, code));
            EXPECT_EQ(Rendered(read, code, pixels), Rendered(in_memory, code, pixels));
        }
    }
    // Outlines and advances of glyphs all through the file.
    for (FT_Long glyph = 0; glyph < read->num_glyphs; glyph += 37) {
        SCOPED_TRACE(testing::Message() << "glyph " << glyph);
        const FT_Int32 flags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING;
        ASSERT_EQ(FT_Load_Glyph(read, static_cast<FT_UInt>(glyph), flags), 0);
        ASSERT_EQ(FT_Load_Glyph(in_memory, static_cast<FT_UInt>(glyph), flags), 0);
        const FT_Outline& a = read->glyph->outline;
        const FT_Outline& b = in_memory->glyph->outline;
        EXPECT_EQ(read->glyph->advance.x, in_memory->glyph->advance.x);
        ASSERT_EQ(a.n_points, b.n_points);
        ASSERT_EQ(a.n_contours, b.n_contours);
        for (int i = 0; i < a.n_points; ++i) {
            EXPECT_EQ(a.points[i].x, b.points[i].x);
            EXPECT_EQ(a.points[i].y, b.points[i].y);
        }
    }
    FT_Done_Face(read);
    FT_Done_Face(in_memory);
}

TEST_F(FontFileTest, WhatIsNoFaceFailsAndLeavesNothingOpen) {
    const int next = NextDescriptor();
    FT_Face face = nullptr;
    EXPECT_NE(FT_New_Face(library_, "/etc/hostname", 0, &face), 0);
    EXPECT_EQ(face, nullptr);
    EXPECT_NE(FT_New_Face(library_, kFont, 3, &face), 0);
    EXPECT_NE(FT_New_Face(library_, "/nonexistent/font.ttf", 0, &face), 0);
    EXPECT_NE(FT_New_Face(library_, "/usr/share/fonts", 0, &face), 0);
    EXPECT_EQ(NextDescriptor(), next);
    // Asked with face index -1, it tells how many faces the file holds.
    ASSERT_EQ(FT_New_Face(library_, kFont, -1, &face), 0);
    EXPECT_EQ(face->num_faces, 1);
    FT_Done_Face(face);
    EXPECT_EQ(NextDescriptor(), next);
}

}  // namespace
}  // namespace window_test
