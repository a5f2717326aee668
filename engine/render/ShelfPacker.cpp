// SPDX-License-Identifier: MIT
#include "engine/render/ShelfPacker.h"

namespace engine {

ShelfPacker::ShelfPacker(int width, int height, int padding) : width_(width), height_(height), padding_(padding) {}

void ShelfPacker::Reset() {
    shelves_.clear();
    nextY_ = top_;
}

void ShelfPacker::ReserveTop(int height) {
    top_ = height;
    Reset();
}

bool ShelfPacker::Insert(int w, int h, int& x, int& y) {
    if (w <= 0 || h <= 0) return false;
    const int pw = w + padding_;
    const int ph = h + padding_;
    if (pw > width_ || ph > height_) return false;
    // The shelf that wastes the least height; a much taller shelf is only taken when there is no
    // room left for a new one.
    Shelf* best = nullptr;
    Shelf* anyFit = nullptr;
    for (Shelf& s : shelves_) {
        if (s.height < ph || width_ - s.used < pw) continue;
        if (!anyFit || s.height < anyFit->height) anyFit = &s;
        if (ph * 4 >= s.height * 3 && (!best || s.height < best->height)) best = &s;
    }
    if (!best && nextY_ + ph <= height_) {
        shelves_.push_back({nextY_, ph, 0});
        nextY_ += ph;
        best = &shelves_.back();
    }
    if (!best) best = anyFit;
    if (!best) return false;
    x = best->used;
    y = best->y;
    best->used += pw;
    return true;
}

}  // namespace engine
