#pragma once
// The browser build's stand-in for the vector library's header: declarations only of what the
// game's drawing functions name, so that the art registers the same sprites (names, sizes,
// tint modes) in both builds. In the browser those drawing functions never run: the pictures
// come from atlases the desktop build paints ahead of time (see web_painter.cpp). Every
// function here does nothing and no surface is ever made.

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_pattern cairo_pattern_t;

typedef enum { CAIRO_STATUS_SUCCESS = 0, CAIRO_STATUS_NO_MEMORY = 1 } cairo_status_t;
typedef enum { CAIRO_FORMAT_ARGB32 = 0 } cairo_format_t;
typedef enum { CAIRO_FILL_RULE_WINDING, CAIRO_FILL_RULE_EVEN_ODD } cairo_fill_rule_t;
typedef enum { CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE } cairo_line_cap_t;
typedef enum { CAIRO_LINE_JOIN_MITER, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL } cairo_line_join_t;

extern "C" {
cairo_surface_t* cairo_image_surface_create(cairo_format_t format, int width, int height);
cairo_surface_t* cairo_surface_reference(cairo_surface_t* surface);
void cairo_surface_destroy(cairo_surface_t* surface);
cairo_status_t cairo_surface_status(cairo_surface_t* surface);
int cairo_image_surface_get_width(cairo_surface_t* surface);
int cairo_image_surface_get_height(cairo_surface_t* surface);
int cairo_image_surface_get_stride(cairo_surface_t* surface);

cairo_pattern_t* cairo_pattern_create_linear(double x0, double y0, double x1, double y1);
cairo_pattern_t* cairo_pattern_create_radial(double cx0, double cy0, double r0, double cx1, double cy1, double r1);
void cairo_pattern_add_color_stop_rgba(cairo_pattern_t* pattern, double offset, double r, double g, double b,
                                       double a);
void cairo_pattern_destroy(cairo_pattern_t* pattern);

void cairo_save(cairo_t* cr);
void cairo_restore(cairo_t* cr);
void cairo_translate(cairo_t* cr, double tx, double ty);
void cairo_scale(cairo_t* cr, double sx, double sy);
void cairo_rotate(cairo_t* cr, double angle);
void cairo_set_source(cairo_t* cr, cairo_pattern_t* source);
void cairo_set_source_rgb(cairo_t* cr, double r, double g, double b);
void cairo_set_source_rgba(cairo_t* cr, double r, double g, double b, double a);
void cairo_set_fill_rule(cairo_t* cr, cairo_fill_rule_t rule);
void cairo_set_line_cap(cairo_t* cr, cairo_line_cap_t cap);
void cairo_set_line_join(cairo_t* cr, cairo_line_join_t join);
void cairo_set_line_width(cairo_t* cr, double width);
void cairo_new_path(cairo_t* cr);
void cairo_new_sub_path(cairo_t* cr);
void cairo_close_path(cairo_t* cr);
void cairo_move_to(cairo_t* cr, double x, double y);
void cairo_line_to(cairo_t* cr, double x, double y);
void cairo_curve_to(cairo_t* cr, double x1, double y1, double x2, double y2, double x3, double y3);
void cairo_arc(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2);
void cairo_arc_negative(cairo_t* cr, double xc, double yc, double radius, double angle1, double angle2);
void cairo_rectangle(cairo_t* cr, double x, double y, double width, double height);
void cairo_fill(cairo_t* cr);
void cairo_fill_preserve(cairo_t* cr);
void cairo_stroke(cairo_t* cr);
void cairo_stroke_preserve(cairo_t* cr);
void cairo_clip(cairo_t* cr);
void cairo_clip_preserve(cairo_t* cr);
void cairo_paint(cairo_t* cr);
}

// What the sprite's PNG path names (never reached: the browser has no PNG sprites of its own).
typedef enum { CAIRO_FILTER_GOOD = 1 } cairo_filter_t;
typedef enum { CAIRO_EXTEND_PAD = 3 } cairo_extend_t;
extern "C" {
void cairo_set_source_surface(cairo_t* cr, cairo_surface_t* surface, double x, double y);
cairo_pattern_t* cairo_get_source(cairo_t* cr);
void cairo_pattern_set_filter(cairo_pattern_t* pattern, cairo_filter_t filter);
void cairo_pattern_set_extend(cairo_pattern_t* pattern, cairo_extend_t extend);
}
