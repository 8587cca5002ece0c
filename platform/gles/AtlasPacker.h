#pragma once
// Places rectangles on one atlas page, shelf by shelf, with a transparent gap around each so that
// bilinear filtering never reads a neighbour. Rectangles are never freed one by one: a page that
// fills up is either left as it is or cleared as a whole.
#include <vector>

namespace Platform::Gles {

class AtlasPacker {
public:
  AtlasPacker(int width, int height, int padding);

  // Finds room for a w × h rectangle; false (x, y untouched) when the page has none.
  bool Insert(int w, int h, int& x, int& y);
  void Reset();
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Share of the page's area handed out so far, padding included (0 to 1).
  float Used() const;

private:
  struct Shelf {
    int y, height, cursor;
  };
  int width_, height_, padding_;
  std::vector<Shelf> shelves_;
  int top_ = 0;  // first row below the last shelf
  long long used_ = 0;
};

}  // namespace Platform::Gles
