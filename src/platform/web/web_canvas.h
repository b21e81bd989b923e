#pragma once
// The page's drawing, storage, sound and vibration, as imports from web_library.js. Only the
// browser backends include this; every call goes straight to the page's JavaScript.

#include <cstdint>

extern "C" {
// Drawing on the page's canvas, in frame pixels. A transform is six numbers a b c d e f
// (x' = a x + c y + e, y' = b x + d y + f).
// Begin: the whole frame, filled with the background. Area: only the pixels [x0, x1) × [y0, y1),
// filled with the background; what follows is clipped to them. End closes either.
void vials_canvas_begin(int width, int height, float r, float g, float b, float a);
void vials_canvas_area(int x0, int y0, int x1, int y1, float r, float g, float b, float a);
void vials_canvas_clip(const double* transform, double width, double height, double bottomRadius);
void vials_canvas_unclip();
int vials_canvas_sprite_id(const char* name);
void vials_canvas_sprite(int sprite, const double* transform, double width, double height, double pivotX,
                         double pivotY, const float* rgba, int preserveAspect);
void vials_canvas_line(const double* transform, double x0, double y0, double x1, double y1, const float* rgba0,
                       const float* rgba1, double width, int roundCaps);
// A closed polygon of `count` points (x, y pairs), filled with `rgba`, or with a linear gradient
// from (gx0, gy0) to (gx1, gy1) through `stopCount` stops of five numbers (offset, r, g, b, a).
void vials_canvas_path(const double* transform, const double* points, int count, const float* rgba, double gx0,
                       double gy0, double gx1, double gy1, const double* stops, int stopCount);
void vials_canvas_text(const char* text, const char* family, int weight, int italic, double size,
                       const double* transform, double width, double height, double pivotX, double pivotY,
                       const float* rgba, int alignH, int alignV, int wrap, int words, double outlineWidth,
                       const float* outlineRgba, double shadowX, double shadowY, const float* shadowRgba);
// How the page lays a text out in a width × height box at an em size, as it draws it (`words`:
// lines break only between words). Writes seven numbers: the ink's x, y, width and height from
// the box's top-left corner (y down, no outline), the widest line's width, the line count, and
// 1 when a line break falls inside a word.
void vials_canvas_text_layout(const char* text, const char* family, int weight, int italic, double size, double width,
                              double height, int alignH, int alignV, int wrap, int words, double* out);
void vials_canvas_end();
// The colour of a frame pixel, as 0xAARRGGBB.
std::uint32_t vials_canvas_pixel(int x, int y);

// The page's local storage under the game's prefix. Get returns a new string (free it), or
// null for a missing key.
char* vials_storage_get(const char* key);
// Returns 0 when the browser refused the write (storage full or switched off).
int vials_storage_set(const char* key, const char* value);
void vials_storage_remove(const char* key);
// Every key of the game's prefix, '\n'-separated (free it).
char* vials_storage_keys();

// Sound through WebAudio; clips are handed over once and played by id.
void vials_audio_clip(int clip, const float* samples, int frames, int channels, int sampleRate);
void vials_audio_start(int voice, int clip, double offset, int loop, float volume);
void vials_audio_stop(int voice);
void vials_audio_volume(int voice, float volume);
void vials_audio_pause(int paused);

// navigator.vibrate with alternating on and off milliseconds; nothing where there is none.
void vials_vibrate(const int* durations, int count);
}

extern "C" {
// The picture's size in canvas pixels (the page's letterboxed portrait at the device's ratio).
void vials_page_picture(int* width, int* height);
// One frame's own work in milliseconds, for the page's frame-time figures.
void vials_page_frame_done(double milliseconds, int painted);
}
