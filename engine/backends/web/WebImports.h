// SPDX-License-Identifier: MIT
#pragma once

// The browser side of the web backend: functions of library_lumiq.js (linked with
// --js-library), called from C++. Strings are UTF-8, sizes are pixels, handles are the script's
// own small numbers (0 is none). Internal to engine/backends/web.

#include <cstdint>

extern "C" {

// ---- drawing (WebGL on the page's canvas) ----
int lumiq_gfx_init();                                   // 1 when the canvas has a WebGL context
void lumiq_gfx_output_size(int* width, int* height);    // the canvas in device pixels
int lumiq_gfx_page_create(int size);                    // an atlas page: transparent, white block top left
void lumiq_gfx_texture_free(int texture);
// A picture file of the package (preloaded by the page): its own size, 0 when the page has none.
int lumiq_gfx_picture_size(const char* path, int* width, int* height);
// Draws a source at w x h into a page at x, y (the padding right and below cleared too). kind: 1
// picture file, 2 emoji, 3 PNG bytes (decoded later; the region is cleared now). 0 on failure.
int lumiq_gfx_page_draw(int page, int x, int y, int w, int h, int kind, const char* key,
                        const std::uint8_t* bytes, int byteCount);
// Text with the browser's fonts in a texture of its own; its size in *width, *height.
int lumiq_gfx_text(const char* text, int bold, int pixelSize, int wrapWidth, int align, float r, float g, float b,
                   float a, int* width, int* height);
void lumiq_gfx_begin(float r, float g, float b);
// Draws `quads` quads from `vertices` (4 vertices of x, y, u, v, r, g, b, a each) with a texture.
void lumiq_gfx_draw(int texture, const float* vertices, int quads);
void lumiq_gfx_end();
// Pictures finished decoding since the last call (their pixels are in their pages now).
int lumiq_gfx_take_finished();

// ---- sound (WebAudio) ----
// Starts decoding the file at `path` as clip `clip`; a looping clip plays [lead, lead + samples).
void lumiq_audio_load(int clip, const char* path, int lead, int samples, int rate);
void lumiq_audio_play(int voice, int clip, float volume, int loop);
void lumiq_audio_stop(int voice);
void lumiq_audio_pause(int voice);
void lumiq_audio_resume(int voice);
void lumiq_audio_volume(int voice, float volume);
int lumiq_audio_playing(int voice);

// ---- the page ----
// The next input event: 0 when none is left. type: 1 down, 2 move, 3 up, 4 cancel, 5 key down,
// 6 key up; `pointer` 1 touch, 0 mouse or pen; x, y in device pixels from the canvas's top left;
// a key's name (KeyboardEvent.key) and code (KeyboardEvent.code) go to `key` / `code` (32 bytes).
int lumiq_input_next(int* type, int* pointer, int* id, float* x, float* y, char* key, char* code);
int lumiq_page_mobile();
void lumiq_page_open(const char* url);
int lumiq_page_copy(const char* text);
// Writes the preferred languages, separated by commas, into `out` (size bytes).
void lumiq_page_languages(char* out, int size);
void lumiq_page_device(char* model, char* os, int size);
}
