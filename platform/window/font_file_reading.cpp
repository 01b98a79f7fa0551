// How the program's font files are read: in small pieces, as the font engine
// asks for them, not mapped whole into memory.
//
// Qt opens every font file it draws with through FreeType's FT_New_Face,
// which maps the whole file. The kernel then maps 64 KiB of the file around
// each page the engine touches, and the glyphs of a Japanese text lie all
// over a Japanese font's 3.6 MB glyph table: the window's first paint left
// 2.3 MB of the dialog font resident for a few dozen glyphs. Defined in the
// program, this FT_New_Face is the one Qt's libraries call; it opens the same
// face from a stream that reads the file with pread, so that only the tables
// FreeType keeps and the glyphs it loads take memory. Everything else of
// FreeType's FT_New_Face (the face index, the errors) is FT_Open_Face's.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "platform/window/font_file.h"

namespace font_file {
namespace {

// Bytes read at offset, fewer only at the end of the file or on an error.
unsigned long ReadFully(int fd, unsigned long offset, unsigned char* buffer, unsigned long count) {
    unsigned long done = 0;
    while (done < count) {
        const ssize_t got = pread(fd, buffer + done, count - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<unsigned long>(got);
    }
    return done;
}

const Block& BlockAt(FontFile& file, unsigned long number) {
    for (const Block& block : file.blocks) {
        if (block.number == number) return block;
    }
    Block& block = file.blocks[file.next_replaced];
    file.next_replaced = (file.next_replaced + 1) % kBlocks;
    block.number = number;
    block.bytes = ReadFully(file.fd, number * kBlockBytes, block.data, kBlockBytes);
    return block;
}

}  // namespace

// FreeType's read callback: count 0 asks whether offset can be sought to,
// and answers 0 for yes; otherwise it returns the bytes copied.
unsigned long Read(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (count == 0) return offset <= stream->size ? 0 : 1;
    if (offset >= stream->size) return 0;
    auto* file = static_cast<FontFile*>(stream->descriptor.pointer);
    count = std::min(count, stream->size - offset);
    if (count > 2 * kBlockBytes) return ReadFully(file->fd, offset, buffer, count);
    unsigned long copied = 0;
    while (copied < count) {
        const unsigned long at = offset + copied;
        const Block& block = BlockAt(*file, at / kBlockBytes);
        const unsigned long within = at % kBlockBytes;
        if (block.bytes <= within) break;
        const unsigned long piece = std::min(count - copied, block.bytes - within);
        std::memcpy(buffer + copied, block.data + within, piece);
        copied += piece;
    }
    return copied;
}

namespace {

// Called by FreeType when the face is done with, or when opening it failed.
void Close(FT_Stream stream) {
    auto* file = static_cast<FontFile*>(stream->descriptor.pointer);
    close(file->fd);
    delete file;
    delete stream;
}

}  // namespace
}  // namespace font_file

using font_file::FontFile;

extern "C" FT_Error FT_New_Face(FT_Library library, const char* path, FT_Long face_index, FT_Face* face) {
    if (face == nullptr) return FT_Err_Invalid_Argument;
    *face = nullptr;
    if (path == nullptr) return FT_Err_Invalid_Argument;
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FT_Err_Cannot_Open_Resource;
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0) {
        close(fd);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* file = new (std::nothrow) FontFile;
    auto* stream = new (std::nothrow) FT_StreamRec{};
    if (file == nullptr || stream == nullptr) {
        close(fd);
        delete file;
        delete stream;
        return FT_Err_Out_Of_Memory;
    }
    file->fd = fd;
    stream->size = static_cast<unsigned long>(status.st_size);
    stream->descriptor.pointer = file;
    stream->read = &font_file::Read;
    stream->close = &font_file::Close;
    FT_Open_Args args{};
    args.flags = FT_OPEN_STREAM;
    args.stream = stream;
    return FT_Open_Face(library, &args, face_index, face);
}
