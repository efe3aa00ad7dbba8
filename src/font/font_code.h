#pragma once

#include <set>
#include <string>
#include <vector>

class ClassFile;

// What a class's code tells of a font it draws.
struct FontCode {
  // The calls that cut a glyph out of an image ("drawRegion", "setClip"...), in the order met.
  std::vector<std::string> drawingCalls;
  // Every int constant the code pushes: a cell's width and height are among them.
  std::set<int> constants;
  // The arrays of constants the code fills element by element, in the order met.
  std::vector<std::vector<int>> arrays;
  // The names of images the class's literals give ("/font.png"), as jar entries ("font.png").
  std::vector<std::string> images;
};

FontCode ReadFontCode(const ClassFile& cls);
