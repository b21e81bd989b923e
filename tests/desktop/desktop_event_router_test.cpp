/*
 * Feeds hand-made SDL events to the router and checks which calls reach the input sink and which
 * action comes back. The sink writes each call as one line of text, so a test compares a whole
 * sequence at once, including the events that must leave no line. Mouse and touch share a single
 * pointer, and the router remembers between events who holds it, so the order of events within a
 * test matters. The fixture's picture fills its window, which makes window and frame coordinates
 * equal.
 */
#include "platform/desktop/desktop_event_router.h"

#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

namespace vials {
namespace {

// Records every sink call as one line.
class DesktopEventRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DesktopInput input;
    // Makes a callback that logs its own kind of event with the position. The cast drops
    // fractions, so the expected positions are whole numbers.
    auto point = [this](const char* kind) {
      return [this, kind](Vector2 at) {
        calls.push_back(std::string(kind) + " " + std::to_string(static_cast<int>(at.x)) + "," +
                        std::to_string(static_cast<int>(at.y)));
      };
    };
    input.press = point("press");
    input.move = point("move");
    input.release = point("release");
    input.text = [this](const std::string& text) { calls.push_back("text " + text); };
    input.backspace = [this] { calls.push_back("backspace"); };
    input.enter = [this] { calls.push_back("enter"); };
    input.leave = [this] { calls.push_back("leave"); };
    input.functionKey = [this](int number) { calls.push_back("F" + std::to_string(number)); };
    router.SetInput(std::move(input));
    // 800 × 960 window: the picture fills it
    router.SetLetterbox(Letterbox::Fit(800, 960, 800, 960));
  }

  // SDL keeps motion and button positions in different members of the event union, so the type
  // decides which one is filled. which names the source mouse; SDL_TOUCH_MOUSEID there marks a
  // mouse event that SDL made from a touch.
  DesktopEventRouter::Action Mouse(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
      event.motion.x = x;
      event.motion.y = y;
      event.motion.which = which;
    } else {
      event.button.x = x;
      event.button.y = y;
      event.button.which = which;
      event.button.button = button;
    }
    return router.Route(event);
  }
  // x and y are fractions of the window, as SDL reports touches: 0.5, 0.5 in 800 × 960 is 400,480.
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    router.Route(event);
  }
  void Leave() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_LEAVE;
    router.Route(event);
  }
  DesktopEventRouter::Action Key(SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    return router.Route(event);
  }

  DesktopEventRouter router;
  std::vector<std::string> calls;
};

TEST_F(DesktopEventRouterTest, TheMouseIsPointerZeroInFramePixels) {
  Mouse(SDL_MOUSEMOTION, 200, 100);
  Mouse(SDL_MOUSEBUTTONDOWN, 230, 480);
  Mouse(SDL_MOUSEMOTION, 240, 490);
  Mouse(SDL_MOUSEMOTION, -20, 490);  // dragged off the window: still the press's move
  Leave();  // captured while the button is down: not a leave
  Mouse(SDL_MOUSEBUTTONUP, -10, 500);
  Leave();
  // Just the second leave is logged, because the button is up by then. Positions outside the
  // window are passed on as they are, not clamped, while the press lasts.
  EXPECT_EQ(calls, (std::vector<std::string>{"move 200,100", "press 230,480", "move 240,490", "move -20,490",
                                             "release -10,500", "leave"}));
  EXPECT_FALSE(router.PointerDown());
}

TEST_F(DesktopEventRouterTest, APressOffThePictureIsDroppedWithItsReleaseAndOtherButtonsAreIgnored) {
  // The picture ends at x = 800, so 850 is off it. The release that follows is on the picture, but
  // has no accepted press to belong to.
  Mouse(SDL_MOUSEBUTTONDOWN, 850, 480);
  Mouse(SDL_MOUSEBUTTONUP, 300, 480);
  Mouse(SDL_MOUSEBUTTONDOWN, 300, 480, 0, SDL_BUTTON_RIGHT);
  Mouse(SDL_MOUSEBUTTONUP, 300, 480, 0, SDL_BUTTON_RIGHT);
  // The message is evaluated only when the check fails, and then calls has a first element.
  EXPECT_TRUE(calls.empty()) << calls.front();
}

TEST_F(DesktopEventRouterTest, TheFirstFingerIsPointerZeroAndTouchIsNotCountedTwice) {
  // Finger 7 takes the pointer and keeps it until it is lifted; the second finger and the real
  // mouse are ignored meanwhile.
  Finger(SDL_FINGERDOWN, 7, 0.5F, 0.5F);
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 480, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
  Finger(SDL_FINGERDOWN, 8, 0.6F, 0.5F);                    // a second finger
  Finger(SDL_FINGERMOTION, 8, 0.7F, 0.5F);
  Mouse(SDL_MOUSEBUTTONDOWN, 400, 480);                     // the mouse while the finger holds
  Mouse(SDL_MOUSEMOTION, 410, 480);
  Finger(SDL_FINGERMOTION, 7, 0.5F, 0.25F);
  Finger(SDL_FINGERUP, 8, 0.7F, 0.5F);
  Finger(SDL_FINGERUP, 7, 0.5F, 0.25F);
  // Finger 7 is up, so the pointer is free again: it is the device id that keeps this press out.
  Finger(SDL_FINGERDOWN, 9, 0.5F, 0.5F, SDL_MOUSE_TOUCHID);  // SDL's copy of a mouse press
  EXPECT_EQ(calls, (std::vector<std::string>{"press 400,480", "move 400,240", "release 400,240"}));
}

TEST_F(DesktopEventRouterTest, KeysGiveTextEditingAndQuit) {
  // Text arrives as UTF-8 and is passed on in one piece, the two-byte letter included.
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "é9");
  router.Route(text);
  Key(SDLK_BACKSPACE);
  Key(SDLK_BACKSPACE, 1);  // held down: repeats
  Key(SDLK_RETURN);
  Key(SDLK_KP_ENTER);
  Key(SDLK_RETURN, 1);
  // function keys by number, once a press; F12 is the session's own
  Key(SDLK_F1);
  Key(SDLK_F3);
  Key(SDLK_F3, 1);
  Key(SDLK_F11);
  Key(SDLK_F12);
  // A held backspace goes on deleting, but a held Return or F3 counts once. The two "enter" lines
  // come from Return and the keypad key.
  EXPECT_EQ(calls, (std::vector<std::string>{"text é9", "backspace", "backspace", "enter", "enter", "F1", "F3", "F11"}));

  EXPECT_EQ(Key(SDLK_ESCAPE), DesktopEventRouter::Action::Quit);
  // A repeated Escape does nothing, so holding the key asks to quit once.
  EXPECT_EQ(Key(SDLK_ESCAPE, 1), DesktopEventRouter::Action::None);
  EXPECT_EQ(Key(SDLK_F12), DesktopEventRouter::Action::Screenshot);
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  // Closing the window and SDL's own quit event lead to the same action as Escape.
  EXPECT_EQ(router.Route(close), DesktopEventRouter::Action::Quit);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(router.Route(quit), DesktopEventRouter::Action::Quit);
}

TEST(DesktopEventRouter, WithAnEmptySinkEventsAreDroppedSafely) {
  // No SetInput here, so there is no callback to run for the press or the text.
  DesktopEventRouter router;
  SDL_Event press{};
  press.type = SDL_MOUSEBUTTONDOWN;
  press.button.button = SDL_BUTTON_LEFT;
  press.button.x = 10;
  press.button.y = 10;
  // Window and picture have the same size, so the press at 10,10 is on the picture and is not
  // dropped for its position.
  router.SetLetterbox(Letterbox::Fit(540, 960, 540, 960));
  EXPECT_EQ(router.Route(press), DesktopEventRouter::Action::None);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  router.Route(text);
  // The router still tracks the press although nobody was told of it.
  EXPECT_TRUE(router.PointerDown());
}

}  // namespace
}  // namespace vials
