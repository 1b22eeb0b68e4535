#pragma once
// JPEG decoding for the program: libjpeg is linked to a module of ours (backend/jpeg), loaded for a
// picture and unloaded straight after, so that libjpeg is resident only while a picture is read
// (peak RSS +0.3 MiB when it stays). The program reads its picture's header when its window is read,
// and the pixels once the first frame is on the screen (toolkit/app/frame_step.h). Because the
// module links libjpeg, the packaging tools see the dependency as they see any other. The module is
// found as the accessibility module is (backend/modules/module_path.h).
#include "toolkit/graphics/gray_image.h"

namespace jpeg {

// Reads through the module, loaded for this call: a tk::JpegDecoder. Throws tk::PictureError naming
// the picture, and the module when it cannot be loaded.
void DecodeByModule(tk::Bytes bytes, std::string_view name, tk::GrayRows& rows);

}  // namespace jpeg
