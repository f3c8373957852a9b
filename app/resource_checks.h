// What an artist's resource folder holds that the book will not use as it was meant: files that
// no page names but that look meant for a missing one, and pictures whose header gives another
// size than the one the pages expect.
#pragma once

#include <string>
#include <vector>

#include "folio/runtime.h"

namespace app {

// One line a file, each file once, and a bounded number of lines:
// - a file under a near-miss of a name that the pages give and the folder lacks (another letter
//   case, ".jpeg" for ".jpg", "audio/" for "audios/" and the like, or the folders one level
//   down without "assets/"; another extension; another page's folder), with the name the book
//   expects, and that renaming it is enough where the book would use it under that name (its
//   sounds' and pictures' decoders take it; a link: what it leads to), with why where its
//   extension differs; not one near a name of a file that is there;
// - a picture whose header gives another size than the pages expect (it is drawn stretched).
// Looking for near-misses reads a bounded number of entries, only in folders that may hold one
// (those of missing files, and any of a kind as deep as its missing files lie), each folder once
// (a linked one too, as the book reads through links).
std::vector<std::string> resourceNotices(const folio::Runtime& rt);

}  // namespace app
