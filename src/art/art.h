#pragma once
// The game's pictures: vector drawings registered by name in one place. Each is drawn for the
// size it is shown at, so it stays sharp from a thumbnail in the backgrounds collection to a
// full-screen background.

#include <string>
#include <vector>

#include "platform/render/draw_command.h"
#include "platform/render/sprite_library.h"
#include "platform/render/text_renderer.h"

namespace vials {

namespace art {

// Tubes and their contents.
inline constexpr const char* GLASS = "glass";            // front of a tube: rim, outline, highlights
inline constexpr const char* GLASS_BACK = "glass_back";  // the tube's inside, drawn behind the segments
inline constexpr const char* BALL = "ball";              // shaded sphere; drawn per tint colour
inline constexpr const char* LIQUID = "liquid";          // one liquid layer; drawn per tint colour
// The shading of LIQUID across its glass, from the left inner wall (offset 0) to the right (1):
// the gradient the game fills its level layers with.
std::vector<GradientStop> LiquidShading(const Color& tint);
// The colour symbols (shapes drawn over the segments), one per palette colour in its order.
const std::vector<std::string>& SymbolNames();
// Effects.
inline constexpr const char* PARTICLE = "particle";      // soft disc
inline constexpr const char* SPARKLE = "sparkle";        // four-pointed glint
inline constexpr const char* CONFETTI = "confetti";      // one paper strip
// Interface.
inline constexpr const char* PANEL = "panel";            // rounded dialog panel
inline constexpr const char* BUTTON_ROUND = "button_round";
inline constexpr const char* BUTTON_WIDE = "button_wide";
inline constexpr const char* ICON_MENU = "icon_menu";
inline constexpr const char* ICON_REPLAY = "icon_replay";
inline constexpr const char* ICON_ADD = "icon_add";
inline constexpr const char* ICON_UNDO = "icon_undo";
inline constexpr const char* ICON_HINT = "icon_hint";    // a light bulb
inline constexpr const char* HINT_ARROW = "hint_arrow";  // the hint's mark over the source, pointing up
inline constexpr const char* HINT_ARROW_DOWN = "hint_arrow_down";  // and over the target
inline constexpr const char* HAND = "hand";              // pointing hand of the hints, finger up
inline constexpr const char* HAND_MIRRORED = "hand_mirrored";  // the same hand mirrored, to point the other way
inline constexpr const char* ICON_CLOSE = "icon_close";
inline constexpr const char* ICON_LOCK = "icon_lock";    // padlock on a round dark badge
inline constexpr const char* SELECTION_FRAME = "selection_frame";  // rounded ring, drawn white to be tinted
inline constexpr const char* HINT_BUBBLE = "hint_bubble";  // rounded translucent caption plate
inline constexpr const char* SWITCH_ON = "switch_on";    // the menu's switches, whole pictures
inline constexpr const char* SWITCH_OFF = "switch_off";
inline constexpr const char* STAR = "star";              // the congratulations' golden star
// Themes: one dialog panel each, and the decorative pictures over some backgrounds.
inline constexpr const char* PANEL_DAWN = "panel_dawn";
inline constexpr const char* PANEL_SEA = "panel_sea";
inline constexpr const char* PANEL_LEAF = "panel_leaf";
inline constexpr const char* PANEL_NIGHT = "panel_night";
inline constexpr const char* PANEL_CANDY = "panel_candy";
inline constexpr const char* PANEL_SUNSET = "panel_sunset";
inline constexpr const char* PANEL_LAVENDER = "panel_lavender";
inline constexpr const char* DECOR_BUBBLES = "decor_bubbles";
inline constexpr const char* DECOR_LEAVES = "decor_leaves";
inline constexpr const char* DECOR_STARS = "decor_stars";
inline constexpr const char* DECOR_BUNTING = "decor_bunting";
// The application's icon for the desktop's menus, a square tile.
inline constexpr const char* APP_ICON = "app_icon";

// The glass's geometry as fractions of the sprite's size, for placing its contents and its
// mask: the inner width, the rim's height, and where the round bottom begins.
inline constexpr double GLASS_INNER_WIDTH = 0.80;   // of the sprite width
inline constexpr double GLASS_RIM_HEIGHT = 0.11;    // of the sprite width, at the top
inline constexpr double GLASS_NATURAL_WIDTH = 160;
inline constexpr double GLASS_NATURAL_HEIGHT = 600;

// The theme backgrounds, in the order the themes list them.
const std::vector<std::string>& BackgroundNames();
// The themes' dialog panels.
const std::vector<std::string>& PanelNames();

// Font assets over the families the setup script installs.
FontAsset RoundedFont();  // Quicksand bold: dialogs, buttons, hints
FontAsset ScriptFont();   // Lobster Two: the level number, titles
FontAsset PlainFont();    // DejaVu Sans: developer panels

// A small picture of a theme for the backgrounds collection: its background with its decorative
// picture over it, in a rounded card. Named `name`; drawn sharp at any size like the rest.
SpriteRef MakeThemeThumbnail(const std::string& name, const SpriteRef& background, const SpriteRef& decoration);

}  // namespace art

// Registers every picture above and every background under its name.
void RegisterArt(SpriteLibrary& library);

}  // namespace vials
