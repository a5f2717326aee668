// SPDX-License-Identifier: MIT
#pragma once

// Packs rectangles into one atlas page in shelves: rows as tall as their first picture, filled
// left to right. A picture goes on the lowest-waste shelf it fits on; a new shelf opens below the
// last when none suits. Pictures drawn together (tiles of one size) end up side by side.

#include <vector>

namespace engine {

class ShelfPacker {
public:
    // `padding` pixels are kept free right of and below every region, so that filtering at a
    // region's edge never reads its neighbour.
    ShelfPacker(int width, int height, int padding = 2);

    // Finds room for a w x h region and returns its top-left corner; false when the page is full.
    bool Insert(int w, int h, int& x, int& y);
    // Empties the page.
    void Reset();
    // Marks the area above `y` as used (a page keeps a small white block at its top left).
    void ReserveTop(int height);

    int width() const { return width_; }
    int height() const { return height_; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;  // width taken from the left
    };
    int width_;
    int height_;
    int padding_;
    int top_ = 0;    // first row that shelves may use
    int nextY_ = 0;  // where the next shelf opens
    std::vector<Shelf> shelves_;
};

}  // namespace engine
