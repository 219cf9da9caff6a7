#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/3d/Bundle3D.h"

namespace mosaic {

// The parsed ".c3t" document; in-situ parsing writes into the text, so the
// text lives beside the document.
struct Bundle3D::JsonState {
    std::string text;
    rapidjson::Document document;
};

}  // namespace mosaic
