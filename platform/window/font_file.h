// What the program's FT_New_Face keeps for each face it opens
// (font_file_reading.cpp): the blocks of the file read so far, and the
// charmap tables its FT_Get_Next_Char walks (font_charmap_walk.cpp). Inside
// the font reading only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace font_file {

// Reads come from a few 4 KiB blocks of the file kept at hand: FreeType reads
// a glyph's metrics a few bytes at a time and loads a glyph more than once,
// and a system call for each of those cost more than the mapping did. Reads
// of many blocks (the tables FreeType copies whole) go to the file directly.
constexpr unsigned long kBlockBytes = 4096;
constexpr int kBlocks = 32;
constexpr unsigned long kNoBlock = ~0UL;

struct Block {
    unsigned long number = kNoBlock;
    unsigned long bytes = 0;
    unsigned char data[kBlockBytes];
};

// Character codes first..last, each mapped to glyph code + delta (modulo
// 2^32), every one a glyph of the face.
struct CharRun {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t delta;
};

// What FT_Get_Next_Char found of one charmap: runs in order of code, or, when
// not usable, that the charmap is left to FreeType.
struct CharmapRuns {
    FT_CharMap charmap = nullptr;
    bool usable = false;
    std::unique_ptr<CharRun[]> runs;
    std::size_t count = 0;
};

// The last code FT_Get_Next_Char answered and its run, so that asking for
// the one after it, as a walk does, takes a step and no search.
struct CharCursor {
    FT_ULong code = 0;
    FT_ULong last = 0;  // of the run; code == last when the cursor is unset
    FT_CharMap charmap = nullptr;
    std::uint32_t delta = 0;
    const CharRun* next = nullptr;  // the runs after it, up to end
    const CharRun* end = nullptr;
};

struct FontFile {
    CharCursor cursor;
    std::vector<CharmapRuns> charmaps;
    int fd = -1;
    int next_replaced = 0;
    Block blocks[kBlocks];
};

// The read callback of every face FT_New_Face opens; its stream's
// descriptor.pointer is the face's FontFile.
unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count);

}  // namespace font_file
