#pragma once

// One libjpeg error manager for the decoder and the picture generator.
// libjpeg's own handlers print to stderr and end the process on an error; this
// one stays silent and jumps back to the caller's setjmp with the message.

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

namespace resources {

struct JpegErrorManager {
    jpeg_error_mgr pub; // first, so that libjpeg's pointer to it points to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
};

namespace jpegerrors {

[[noreturn]] inline void jumpBack(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    (*err->pub.format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Level -1 is a warning, which libjpeg raises for damaged data it would
// otherwise paper over: a truncated file is padded with a fake end marker and
// decodes to grey.  A warning therefore ends the work like an error; trace
// messages (level 0 and up) are ignored.
inline void emitMessage(j_common_ptr cinfo, int level)
{
    if (level < 0)
        jumpBack(cinfo);
}

inline void stayQuiet(j_common_ptr) {}

} // namespace jpegerrors

// Sets up manager and returns what goes into a compress or decompress struct's
// err field.  Every error and every warning then jumps to manager.jump, with
// the text in manager.message.
inline jpeg_error_mgr* useJpegErrorManager(JpegErrorManager& manager)
{
    jpeg_error_mgr* err = jpeg_std_error(&manager.pub);
    err->error_exit = jpegerrors::jumpBack;
    err->emit_message = jpegerrors::emitMessage;
    err->output_message = jpegerrors::stayQuiet;
    return err;
}

} // namespace resources
