// Drawing: sprites, rectangles, surfaces and the composition of a frame.
//
// A frame is composed from two layers:
//  * the room layer, drawn through view 0 onto the display surface (a render target sized to
//    the display, see set_display_surface_size), in room coordinates;
//  * the GUI layer, in GUI coordinates (360 by 202 by default), laid over the room layer in
//    the same letterbox: drawn straight onto the window's back buffer, or one GUI pixel to a
//    layer pixel and scaled once onto it (see GuiLayerSize).
// begin_gui() (or compose()) puts the room layer onto the back buffer, keeping its
// proportions; compose() (or present()) then lays the GUI layer over it; present() shows the
// result.
//
// Positions may be fractional; a sprite frame is drawn with its origin at the given point,
// scaled (a negative scale mirrors), turned counterclockwise by `angle` degrees around the
// origin, multiplied by the blend colour and faded by alpha. While the white tint is on, every
// drawn sprite pixel becomes white, keeping its alpha (hit flashes).
#pragma once

#include <SDL.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/sprite.hpp"
#include "runtime/types.hpp"

namespace rt {

// View 0 of a room: the part of the room shown and where it lands on the display surface.
struct View {
    bool enabled = false, visible = false;
    double x = 0, y = 0, w = 360, h = 202;                      // region of the room, room pixels
    double port_x = 0, port_y = 0, port_w = 360, port_h = 202;  // on the display surface
};

// Where the room layer is drawn. At the display's size every draw is scaled to the display
// as it is made. At the view's size (up to 480 by 270 room pixels, plus one) one room pixel is
// one layer pixel, from the view's whole-pixel position, and the layer is scaled once onto the
// output, shifted by the view's fraction; sprites then sit on the room's pixel grid.
enum class RoomLayerSize { kDisplay, kView };

// Where the GUI layer is drawn. At the output's size every GUI draw is scaled onto the output
// as it is made. At the GUI's size the layer is drawn one GUI pixel to a layer pixel into a
// layer of its own and scaled once onto the output when the frame is composed, blending each
// pixel once; a GUI draw then sits on the GUI's pixel grid, and anything beyond the GUI's
// rectangle is cut off.
enum class GuiLayerSize { kOutput, kGui };

class Graphics {
  public:
    // The renderer stays owned by the caller; sprites are read from the registry.
    Graphics(SDL_Renderer* renderer, SpriteRegistry& sprites);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SpriteRegistry& sprites() { return sprites_; }

    // Loads every sheet named in the registry from `dir`. A sheet that cannot be loaded is
    // reported in `error` and its sprites draw nothing; returns false when any failed.
    // Sheet i is file sprites_.sheets[i]; a slot already holding a sheet is replaced.
    bool load_sheets(const std::string& dir, std::string& error);
    // Makes a sheet from RGBA bytes (row-major, w * h * 4 of them) and returns its index, for
    // SpriteInfo::sheet; the index lies above every file sheet. -1 when it cannot be made.
    int add_sheet_rgba(const std::vector<uint8_t>& rgba, int w, int h);

    // --- Frame composition -------------------------------------------------------------
    // The display surface is rounded to whole pixels and never smaller than 360 by 202.
    void set_display_surface_size(double w, double h);
    int display_surface_width() const;
    int display_surface_height() const;
    // A side that is not positive gives the default 360 by 202.
    void set_gui_size(int w, int h);
    int gui_width() const;
    int gui_height() const;

    // The software renderer draws the room layer at the view's size, any other at the
    // display's; the environment variable RT_ROOM_LAYER ("view" or "display") chooses on any
    // renderer. A view larger than 480 by 270, or a disabled one, is drawn at the display's
    // size. The display surface keeps the display's size either way.
    void set_room_layer_size(RoomLayerSize size);
    RoomLayerSize room_layer_size() const;
    // The software renderer draws the GUI layer at the GUI's size, any other at the output's.
    void set_gui_layer_size(GuiLayerSize size);
    GuiLayerSize gui_layer_size() const;

    // Starts the room layer: clears the display surface to `clear` and draws through `view`
    // (a disabled view shows the room from (0, 0) at the surface's size in GUI pixels).
    void begin_room(const View& view, Rgb clear = kBlack);
    // Starts the GUI layer: clears it to transparent; coordinates are GUI pixels.
    void begin_gui();
    // Composes both layers into the renderer's output (letterboxed) and presents it.
    void present();
    // Composes without presenting (tests read the result with read_output). The GUI layer
    // drawn since begin_gui is laid over the output here.
    void compose();

    // --- Drawing state -----------------------------------------------------------------
    void set_colour(Rgb c) { colour_ = c; }
    Rgb colour() const { return colour_; }
    void set_alpha(double a);
    double alpha() const { return alpha_; }
    void set_white_tint(bool on) { white_tint_ = on; }
    bool white_tint() const { return white_tint_; }
    // How the pixels of sprite and surface draws meet what is already there: mixed by their
    // alpha (normal), or added as light (colour times alpha added to the target, which only
    // brightens; for glows and beams). Set it around the draws that add light and set it back
    // to normal after them.
    enum class BlendMode { kNormal, kAdd };
    void set_blend_mode(BlendMode mode);
    BlendMode blend_mode() const { return blend_mode_; }

    // --- Sprites -----------------------------------------------------------------------
    // `frame` is taken as floor(frame) modulo the frame count (negative frames wrap).
    // The variants without a blend colour and alpha draw in white at the drawing alpha.
    void draw_sprite(SpriteId spr, double frame, double x, double y);
    void draw_sprite_ext(SpriteId spr, double frame, double x, double y, double xscale,
                         double yscale, double angle, Rgb blend, double alpha);
    // The outline of a frame drawn at (x, y) with scales of 1 or -1 and no turn: the frame's
    // shape grown by one pixel left, right, above (unless `no_top`) and below, in `colour` at
    // full opacity, in one draw of a silhouette made on first use (the same picture as the
    // frame drawn in that colour at those four offsets). Draws nothing and returns false for
    // any other scale or turn, and for sprites made at run time: the caller then draws the
    // shifted copies.
    bool draw_sprite_outline(SpriteId spr, double frame, double x, double y, double xscale,
                             double yscale, double angle, bool no_top, Rgb colour);
    // Part of a frame: the rectangle (left, top, w, h) in frame pixels, its top-left at (x, y)
    // (clipped to the frame; a negative scale mirrors around (x, y)).
    void draw_sprite_part(SpriteId spr, double frame, int left, int top, int w, int h, double x,
                          double y);
    void draw_sprite_part_ext(SpriteId spr, double frame, int left, int top, int w, int h, double x,
                              double y, double xscale, double yscale, Rgb blend, double alpha);
    // The whole frame stretched to the rectangle (x, y, w, h), ignoring the origin.
    void draw_sprite_stretched(SpriteId spr, double frame, double x, double y, double w, double h);
    void draw_sprite_stretched_ext(SpriteId spr, double frame, double x, double y, double w,
                                   double h, Rgb blend, double alpha);

    // --- Shapes (drawing colour and alpha) ---------------------------------------------
    // Filled or outlined rectangle covering x1..x2, y1..y2 inclusive of both corners' pixels;
    // the outline is one layer pixel wide.
    void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
    // A line one layer pixel thick, both ends included.
    void draw_line(double x1, double y1, double x2, double y2);
    // The single layer pixel at (x, y).
    void draw_point(double x, double y);

    // --- Surfaces (render targets) -----------------------------------------------------
    int surface_create(int w, int h);  // -1 when it cannot be made
    bool surface_exists(int id) const;
    void surface_free(int id);
    int surface_width(int id) const;
    int surface_height(int id) const;
    // Drawing goes to the surface, in its own pixels, until surface_reset_target.
    bool surface_set_target(int id);
    void surface_reset_target();
    void surface_clear(int id, Rgb c, double alpha);
    // The surface with its top-left at (x, y), scaled (negative mirrors around that corner).
    // A surface is never drawn onto itself.
    void draw_surface_ext(int id, double x, double y, double xscale, double yscale, Rgb blend,
                          double alpha);

    // Copies the room layer as drawn so far in this frame (between frames: as last drawn) into
    // a new one-frame sprite of the display surface's size (origin 0, 0), named
    // "__room_picture_" and its number. Returns its number, or kNone when it cannot be made
    // (no room layer drawn yet, or the renderer fails), with the reason in `why` when given;
    // nothing is printed, so the caller chooses how often to tell. It has no white silhouette:
    // the white tint leaves it as it is.
    SpriteId sprite_from_room_layer(std::string* why = nullptr);
    // Frees a sprite made at run time; file sprites are left alone.
    void sprite_delete(SpriteId spr);

    // The rectangle of layer coordinates (x1, y1) to (x2, y2) that lands on the current target
    // (the display surface for the room layer, a surface while it is the target, the output
    // for the GUI), so callers can leave out draws that would land nowhere. False when no draw
    // can land (a scale that is not positive); the bounds may be infinite.
    bool drawing_area(double& x1, double& y1, double& x2, double& y2) const;

    // --- Recording (benchmarks and tests) ----------------------------------------------
    // One call made while a recording is on, with the drawing state it was made in. Calls
    // that others delegate to are the ones kept (draw_sprite as draw_sprite_ext, draw_point as
    // draw_rectangle).
    struct DrawCall {
        enum class Kind : uint8_t {
            kBeginRoom,      // view, clear (also the display and GUI sizes)
            kBeginGui,       //
            kSprite,         // sprite, frame, x, y, xscale, yscale, angle, blend, alpha
            kOutline,        // sprite, frame, x, y, xscale, yscale, angle, flag (no top), blend
            kPart,           // as kSprite without angle, and left, top, w, h
            kStretched,      // sprite, frame, x, y, x2 and y2 as width and height, blend, alpha
            kRectangle,      // x, y, x2, y2, flag (outline only)
            kLine,           // x, y, x2, y2
            kSurface,        // surface, x, y, xscale, yscale, blend, alpha
            kSurfaceTarget,  // surface (-1: back to the layer)
            kSurfaceClear,   // surface, blend, alpha
        };
        // Where the call's drawing lands: a layer, or a surface set as the target.
        enum class Target : uint8_t { kNone, kRoom, kGui, kSurface };
        Kind kind = Kind::kSprite;
        SpriteId sprite = kNone;
        double frame = 0;
        double x = 0, y = 0, x2 = 0, y2 = 0;
        double xscale = 1, yscale = 1, angle = 0;
        Rgb blend = kWhite;
        double alpha = 1;
        int left = 0, top = 0, w = 0, h = 0;
        bool flag = false;
        int surface = -1;
        // The drawing state and target at the call.
        Rgb colour = kWhite;
        double draw_alpha = 1;
        BlendMode blend_mode = BlendMode::kNormal;
        bool white_tint = false;
        Target target = Target::kNone;
        int target_surface = -1;
        // For kBeginRoom.
        View view{};
        Rgb clear = kBlack;
        int display_w = 0, display_h = 0, gui_w = 0, gui_h = 0;
    };
    // While `calls` is set, every drawing call, layer start and surface call is appended to it;
    // nullptr (the default) stops recording. Nothing is recorded during a replay.
    void set_recorder(std::vector<DrawCall>* calls) { recorder_ = calls; }
    // Makes the recorded calls again, each in its recorded drawing state; the drawing state
    // in force before is kept afterwards. Composing and presenting are left to the caller.
    // Sprites and surfaces are looked up by their numbers at the replay.
    void replay(const std::vector<DrawCall>& calls);

    // --- Reading back (tests and screenshots) -------------------------------------------
    // Reads the renderer's current output as RGBA bytes (row-major); the drawing target is
    // kept.
    bool read_output(std::vector<uint8_t>& rgba, int& w, int& h);
    bool save_output_png(const std::string& path);

  private:
    // Clears the output and puts the room layer onto it, letterboxed; notes where the GUI
    // layer lands.
    void compose_room();
    // Appends `call` to the recording with the current drawing state and target.
    void record(DrawCall call);

    struct Impl;
    Impl* impl_;
    SDL_Renderer* renderer_;
    SpriteRegistry& sprites_;
    Rgb colour_ = kWhite;
    double alpha_ = 1.0;
    bool white_tint_ = false;
    BlendMode blend_mode_ = BlendMode::kNormal;
    std::vector<DrawCall>* recorder_ = nullptr;
};

// Writes RGBA bytes as a PNG file; returns false on failure.
bool write_png(const std::string& path, const std::vector<uint8_t>& rgba, int w, int h);

}  // namespace rt
