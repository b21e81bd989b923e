// The stand-in vector library of the browser build: nothing is drawn and no surface is made
// (see shim/cairo.h).

#include <cairo.h>

extern "C" {
// Null whatever the size asked for; the surface functions below accept it because none of them
// reads its argument.
cairo_surface_t* cairo_image_surface_create(cairo_format_t, int, int) { return nullptr; }
cairo_surface_t* cairo_surface_reference(cairo_surface_t* surface) { return surface; }
void cairo_surface_destroy(cairo_surface_t*) {}
// A failure status agrees with the null surface above, so code that checks the status after
// creating a surface takes its error path instead of going on to the pixels.
cairo_status_t cairo_surface_status(cairo_surface_t*) { return CAIRO_STATUS_NO_MEMORY; }
// Zero width, height and stride agree with one another, so a loop bounded by them runs no steps.
int cairo_image_surface_get_width(cairo_surface_t*) { return 0; }
int cairo_image_surface_get_height(cairo_surface_t*) { return 0; }
int cairo_image_surface_get_stride(cairo_surface_t*) { return 0; }

// Patterns are null too. They can still be given colour stops, set as a source and destroyed,
// since those functions ignore the pointer.
cairo_pattern_t* cairo_pattern_create_linear(double, double, double, double) { return nullptr; }
cairo_pattern_t* cairo_pattern_create_radial(double, double, double, double, double, double) { return nullptr; }
void cairo_pattern_add_color_stop_rgba(cairo_pattern_t*, double, double, double, double, double) {}
void cairo_pattern_destroy(cairo_pattern_t*) {}

// No graphics state is kept, so save and restore need not balance here, though they must with the
// real library.
void cairo_save(cairo_t*) {}
void cairo_restore(cairo_t*) {}
void cairo_translate(cairo_t*, double, double) {}
void cairo_scale(cairo_t*, double, double) {}
void cairo_rotate(cairo_t*, double) {}
void cairo_set_source(cairo_t*, cairo_pattern_t*) {}
void cairo_set_source_rgb(cairo_t*, double, double, double) {}
void cairo_set_source_rgba(cairo_t*, double, double, double, double) {}
void cairo_set_fill_rule(cairo_t*, cairo_fill_rule_t) {}
void cairo_set_line_cap(cairo_t*, cairo_line_cap_t) {}
void cairo_set_line_join(cairo_t*, cairo_line_join_t) {}
void cairo_set_line_width(cairo_t*, double) {}
void cairo_new_path(cairo_t*) {}
void cairo_new_sub_path(cairo_t*) {}
void cairo_close_path(cairo_t*) {}
void cairo_move_to(cairo_t*, double, double) {}
void cairo_line_to(cairo_t*, double, double) {}
void cairo_curve_to(cairo_t*, double, double, double, double, double, double) {}
void cairo_arc(cairo_t*, double, double, double, double, double) {}
void cairo_arc_negative(cairo_t*, double, double, double, double, double) {}
void cairo_rectangle(cairo_t*, double, double, double, double) {}
void cairo_fill(cairo_t*) {}
// The real library keeps the path after the preserve forms and clears it after the plain ones;
// with no path stored, both behave alike here.
void cairo_fill_preserve(cairo_t*) {}
void cairo_stroke(cairo_t*) {}
void cairo_stroke_preserve(cairo_t*) {}
void cairo_clip(cairo_t*) {}
void cairo_clip_preserve(cairo_t*) {}
void cairo_paint(cairo_t*) {}
}

extern "C" {
void cairo_set_source_surface(cairo_t*, cairo_surface_t*, double, double) {}
// The null result can go straight into the filter and extend setters below, which do not touch it.
cairo_pattern_t* cairo_get_source(cairo_t*) { return nullptr; }
void cairo_pattern_set_filter(cairo_pattern_t*, cairo_filter_t) {}
void cairo_pattern_set_extend(cairo_pattern_t*, cairo_extend_t) {}
}
