// How the program walks the characters of a font's charmap: from a table of
// the charmap's runs kept with the face, in a step of some twenty
// instructions.
//
// At a face's first hinted glyph, FreeType's auto-hinter sorts the glyphs
// into scripts by walking every character of the Unicode charmap with
// FT_Get_Next_Char, range after range. Over the 4,438 groups of the dialog
// font's format-12 subtable that is 15,842 calls, each some 125 instructions
// of FreeType's: 2 M instructions before the window's first paint. Defined
// in the program, this FT_Get_Next_Char is the one FreeType's libraries call.
// For a face the program's FT_New_Face opened whose charmap is format 12, it
// builds once, from the subtable's bytes, the runs of codes that map to
// glyphs of the face, by the rules of FreeType's format-12 walk: a group's
// first code mapping to glyph 0 is passed over, and a group's codes stop at
// the first glyph past the face's glyphs or past the largest glyph id. The
// code after any code is then found in the first run that ends beyond it (the
// code plus one, or the run's start if later), and the code after the one
// last answered, one step on in its run or at the next run's start. A
// subtable that is not exactly as FreeType checks it (groups in order, each
// start at most its end, the length within the table), or that cannot be
// told apart from another of the same platform and encoding, and every other
// face, charmap or code (past 32 bits), get FreeType's own answer.
#include <dlfcn.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "platform/window/font_file.h"

#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

namespace font_file {
namespace {

using NextCharFunction = FT_ULong (*)(FT_Face, FT_ULong, FT_UInt*);

FT_ULong FreeTypeNextChar(FT_Face face, FT_ULong code, FT_UInt* glyph) {
    static const auto next = reinterpret_cast<NextCharFunction>(dlsym(RTLD_NEXT, "FT_Get_Next_Char"));
    if (next == nullptr) std::abort();  // the program is linked to FreeType's shared library
    return next(face, code, glyph);
}

std::uint32_t Big16(const unsigned char* p) { return static_cast<std::uint32_t>(p[0] << 8 | p[1]); }
std::uint32_t Big32(const unsigned char* p) {
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return __builtin_bswap32(value);
}

// The count bytes of the face's cmap table from offset, if it holds them.
std::unique_ptr<unsigned char[]> ReadCmap(FT_Face face, FT_ULong table_bytes, FT_ULong offset, FT_ULong count) {
    if (offset > table_bytes || count > table_bytes - offset) return nullptr;
    std::unique_ptr<unsigned char[]> bytes(new (std::nothrow) unsigned char[count + 1]);
    FT_ULong length = count;
    if (bytes == nullptr || count == 0) return bytes;
    if (FT_Load_Sfnt_Table(face, TTAG_cmap, static_cast<FT_Long>(offset), bytes.get(), &length) != 0) return nullptr;
    return bytes;
}

// The offset in the cmap table of the one format-12 subtable that the
// charmap's platform and encoding name, or 0 when there is none or more.
FT_ULong SubtableOffset(FT_Face face, FT_CharMap charmap, FT_ULong table_bytes) {
    const auto header = ReadCmap(face, table_bytes, 0, 4);
    if (header == nullptr) return 0;
    const std::uint32_t count = Big16(header.get() + 2);
    const auto records = ReadCmap(face, table_bytes, 4, 8UL * count);
    if (records == nullptr) return 0;
    FT_ULong found = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        const unsigned char* record = records.get() + 8UL * i;
        if (Big16(record) != charmap->platform_id || Big16(record + 2) != charmap->encoding_id) continue;
        const FT_ULong offset = Big32(record + 4);
        const auto format = ReadCmap(face, table_bytes, offset, 2);
        if (format == nullptr) return 0;
        if (Big16(format.get()) != 12 || offset == found) continue;
        if (found != 0) return 0;
        found = offset;
    }
    return found;
}

// The runs of a format-12 charmap, or none usable when its subtable is not
// one whose walk this file knows to be FreeType's.
CharmapRuns Build(FT_Face face, FT_CharMap charmap) {
    CharmapRuns table;
    table.charmap = charmap;
    if (FT_Get_CMap_Format(charmap) != 12 || face->num_glyphs <= 0 || face->num_glyphs > 0xFFFFFFFFL) return table;
    const auto glyphs = static_cast<std::uint64_t>(face->num_glyphs);
    FT_ULong table_bytes = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_cmap, 0, nullptr, &table_bytes) != 0) return table;
    const FT_ULong at = SubtableOffset(face, charmap, table_bytes);
    const auto header = at == 0 ? nullptr : ReadCmap(face, table_bytes, at, 16);
    if (header == nullptr) return table;
    const FT_ULong length = Big32(header.get() + 4);
    const std::uint32_t groups = Big32(header.get() + 12);
    if (length < 16 || length > table_bytes - at || (length - 16) / 12 < groups) return table;
    if (Big32(header.get() + 8) != FT_Get_CMap_Language_ID(charmap)) return table;
    const auto bytes = ReadCmap(face, table_bytes, at + 16, 12UL * groups);
    std::unique_ptr<CharRun[]> runs(new (std::nothrow) CharRun[groups + 1]);
    if (bytes == nullptr || runs == nullptr) return table;
    CharRun* out = runs.get();
    std::uint64_t lowest = 0;  // groups in order, none overlapping
    const unsigned char* const stop = bytes.get() + 12UL * groups;
    for (const unsigned char* group = bytes.get(); group != stop; group += 12) {
        const std::uint32_t start = Big32(group);
        const std::uint32_t end = Big32(group + 4);
        const std::uint32_t glyph = Big32(group + 8);
        if (start < lowest || start > end) return table;
        lowest = std::uint64_t{end} + 1;
        if (glyph != 0 && std::uint64_t{glyph} + (end - start) < glyphs) {  // as most are
            *out++ = {start, end, glyph - start};
            continue;
        }
        // Else the group's codes from its first, or its second when the first
        // is .notdef, up to the last whose glyph is one of the face's.
        const std::uint32_t skip = glyph == 0 ? 1 : 0;
        if (glyph + skip >= glyphs || end - start < skip) continue;
        const std::uint64_t room = glyphs - 1 - glyph;
        const std::uint32_t last = end - start <= room ? end : static_cast<std::uint32_t>(start + room);
        *out++ = {start + skip, last, glyph - start};
    }
    table.runs = std::move(runs);
    table.count = static_cast<std::size_t>(out - table.runs.get());
    table.usable = true;
    return table;
}

const CharmapRuns& TableFor(FontFile& file, FT_Face face) {
    for (const CharmapRuns& table : file.charmaps) {
        if (table.charmap == face->charmap) return table;
    }
    // The runs stay where they are as the list grows: a cursor keeps them.
    file.charmaps.push_back(Build(face, face->charmap));
    return file.charmaps.back();
}

// Any call that is not the one after the cursor's code; kept out of the
// step so that the step saves no registers.
[[gnu::noinline]] FT_ULong NextCharSearched(FT_Face face, FT_ULong code, FT_UInt* glyph) {
    if (face == nullptr || face->stream->read != &Read || face->charmap == nullptr || code > 0xFFFFFFFFUL) {
        return FreeTypeNextChar(face, code, glyph);
    }
    FontFile& file = *static_cast<FontFile*>(face->stream->descriptor.pointer);
    const CharmapRuns& table = TableFor(file, face);
    if (!table.usable) return FreeTypeNextChar(face, code, glyph);
    // The first run that ends beyond code holds the answer.
    const CharRun* const begin = table.runs.get();
    const CharRun* const end = begin + table.count;
    const CharRun* run = std::partition_point(begin, end, [code](const CharRun& r) { return r.last <= code; });
    CharCursor& cursor = file.cursor;
    if (run == end) {
        cursor = {};
        if (glyph != nullptr) *glyph = 0;
        return 0;
    }
    cursor.code = std::max<FT_ULong>(code + 1, run->first);
    cursor.last = run->last;
    cursor.charmap = face->charmap;
    cursor.delta = run->delta;
    cursor.next = run + 1;
    cursor.end = end;
    if (glyph != nullptr) *glyph = static_cast<FT_UInt>(cursor.code + cursor.delta);
    return cursor.code;
}

}  // namespace
}  // namespace font_file

extern "C" FT_ULong FT_Get_Next_Char(FT_Face face, FT_ULong char_code, FT_UInt* agindex) {
    using namespace font_file;
    if (face != nullptr && face->stream->read == &Read) {
        CharCursor& cursor = static_cast<FontFile*>(face->stream->descriptor.pointer)->cursor;
        if (char_code == cursor.code && face->charmap == cursor.charmap) {
            FT_ULong code = char_code + 1;
            if (char_code >= cursor.last) {
                if (cursor.next == cursor.end) return NextCharSearched(face, char_code, agindex);
                code = cursor.next->first;
                cursor.last = cursor.next->last;
                cursor.delta = cursor.next->delta;
                ++cursor.next;
            }
            cursor.code = code;
            if (agindex != nullptr) *agindex = static_cast<FT_UInt>(code + cursor.delta);
            return code;
        }
    }
    return NextCharSearched(face, char_code, agindex);
}
