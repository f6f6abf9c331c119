#include "window.h"

#include "controller.h"
#include "kernel.h"
#include "lcd.h"

#include <pspctrl.h>

#include <SDL.h>
#include <dlfcn.h>

#include <cmath>
#include <string_view>
#include <utility>

const char WINDOW_HELP[] = R"(In the window, keys go by their places on a US keyboard:
  arrow keys   the stick                  Q        L
  W A S D      UP LEFT DOWN RIGHT         Space    R
  I J K L      TRIANGLE SQUARE            Return   START
               CROSS CIRCLE               Tab      SELECT
A game controller works as it is laid out. Closing the window is HOME.
)";

namespace {

// SDL brings some fifty libraries with it, which a headless start should not have to wait for.
// So it is loaded only when a window is wanted, and SDL(Init) stands for SDL_Init.
constexpr char SDL_LIBRARY[] = "libSDL2-2.0.so.0";
void *sdl;
#define SDL(name) reinterpret_cast<decltype(&SDL_##name)>(dlsym(sdl, "SDL_" #name))

constexpr int FIRST_SCALE = 2;
constexpr int LOOK_INTERVAL_MS = 8;  // Twice to each of the LCD's frames.

// The stick's four directions, as buttons beyond the PSP's own.
constexpr unsigned STICK_LEFT = 1U << 28;
constexpr unsigned STICK_RIGHT = 1U << 29;
constexpr unsigned STICK_UP = 1U << 30;
constexpr unsigned STICK_DOWN = 1U << 31;
constexpr unsigned STICK = STICK_LEFT | STICK_RIGHT | STICK_UP | STICK_DOWN;

struct Binding {
    unsigned control;
    SDL_Scancode key;
    SDL_GameControllerButton button = SDL_CONTROLLER_BUTTON_INVALID;
};

constexpr Binding BINDINGS[] = {
    {STICK_UP, SDL_SCANCODE_UP},
    {STICK_LEFT, SDL_SCANCODE_LEFT},
    {STICK_DOWN, SDL_SCANCODE_DOWN},
    {STICK_RIGHT, SDL_SCANCODE_RIGHT},
    {PSP_CTRL_UP, SDL_SCANCODE_W, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {PSP_CTRL_LEFT, SDL_SCANCODE_A, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {PSP_CTRL_DOWN, SDL_SCANCODE_S, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {PSP_CTRL_RIGHT, SDL_SCANCODE_D, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {PSP_CTRL_TRIANGLE, SDL_SCANCODE_I, SDL_CONTROLLER_BUTTON_Y},
    {PSP_CTRL_SQUARE, SDL_SCANCODE_J, SDL_CONTROLLER_BUTTON_X},
    {PSP_CTRL_CROSS, SDL_SCANCODE_K, SDL_CONTROLLER_BUTTON_A},
    {PSP_CTRL_CIRCLE, SDL_SCANCODE_L, SDL_CONTROLLER_BUTTON_B},
    {PSP_CTRL_LTRIGGER, SDL_SCANCODE_Q, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {PSP_CTRL_RTRIGGER, SDL_SCANCODE_SPACE, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {PSP_CTRL_START, SDL_SCANCODE_RETURN, SDL_CONTROLLER_BUTTON_START},
    {PSP_CTRL_SELECT, SDL_SCANCODE_TAB, SDL_CONTROLLER_BUTTON_BACK},
};

// These last until the process ends, which another thread brings about.
SDL_Renderer *renderer;
SDL_Texture *texture;

std::vector<Pixel> shown;  // Empty when the window needs drawing whatever the LCD shows.

unsigned held_on_keyboard;
unsigned held_on_game_controller;

// With no display, SDL falls back on a driver that shows nothing.
bool has_display()
{
    const std::string_view driver = SDL(GetCurrentVideoDriver)();
    const char *asked_for = SDL(GetHint)(SDL_HINT_VIDEODRIVER);
    return (asked_for && *asked_for) ||
           (driver != "offscreen" && driver != "dummy" && driver != "evdev");
}

std::uint8_t axis_of(bool low, bool high)
{
    if (low == high)
        return STICK_CENTRE;
    return low ? 0 : UINT8_MAX;
}

void set_held(unsigned &held_on_device, unsigned control, bool down)
{
    held_on_device = down ? held_on_device | control : held_on_device & ~control;
    const unsigned held = held_on_keyboard | held_on_game_controller;
    set_live_pad({held & ~STICK, axis_of(held & STICK_LEFT, held & STICK_RIGHT),
                  axis_of(held & STICK_UP, held & STICK_DOWN)});
}

void on_key(const SDL_KeyboardEvent &event)
{
    const bool down = event.state == SDL_PRESSED;
    if (down && event.keysym.mod & (KMOD_ALT | KMOD_GUI))
        return;  // Alt-Tab and its like are the desktop's.
    for (const Binding &binding : BINDINGS) {
        if (binding.key == event.keysym.scancode)
            set_held(held_on_keyboard, binding.control, down);
    }
}

void on_button(const SDL_ControllerButtonEvent &event)
{
    for (const Binding &binding : BINDINGS) {
        if (binding.button == event.button)
            set_held(held_on_game_controller, binding.control, event.state == SDL_PRESSED);
    }
}

void on_axis(const SDL_ControllerAxisEvent &event)
{
    SDL_GameController *source = SDL(GameControllerFromInstanceID)(event.which);
    const auto position = [source](SDL_GameControllerAxis axis) {
        return STICK_CENTRE + (SDL(GameControllerGetAxis)(source, axis) >> 8);
    };
    set_live_stick(position(SDL_CONTROLLER_AXIS_LEFTX), position(SDL_CONTROLLER_AXIS_LEFTY));
}

// SDL itself lets go of what was held when the focus is lost or a controller is unplugged.
void on_event(const SDL_Event &event)
{
    switch (event.type) {
    case SDL_QUIT: press_home(); break;
    case SDL_WINDOWEVENT: shown.clear(); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: on_key(event.key); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: on_button(event.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: on_axis(event.caxis); break;
    case SDL_CONTROLLERDEVICEADDED: SDL(GameControllerOpen)(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED:
        SDL(GameControllerClose)(SDL(GameControllerFromInstanceID)(event.cdevice.which));
        break;
    default: break;
    }
}

void show(std::vector<Pixel> picture)
{
    if (picture == shown)
        return;
    shown = std::move(picture);

    // Sharp pixels at a whole scale. At any other they would come out in two sizes.
    float scale;
    SDL(RenderGetScale)(renderer, &scale, nullptr);
    const bool whole = scale == std::floor(scale);
    SDL(SetTextureScaleMode)(texture, whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);

    SDL(UpdateTexture)(texture, nullptr, shown.data(), LCD_WIDTH * sizeof(Pixel));
    SDL(RenderClear)(renderer);
    SDL(RenderCopy)(renderer, texture, nullptr, nullptr);
    SDL(RenderPresent)(renderer);
}

}  // namespace

std::optional<std::string> open_window()
{
    sdl = dlopen(SDL_LIBRARY, RTLD_LAZY);
    if (!sdl)
        return std::string("cannot load SDL (") + dlerror() + ")";

    SDL(SetHint)(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL(SetHint)(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL(Init)(SDL_INIT_VIDEO) != 0)
        return std::string("there is no display to open (") + SDL(GetError)() + ")";
    if (!has_display())
        return "there is no display to open";

    SDL_Window *window = SDL(CreateWindow)(
        "Quillory II", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, FIRST_SCALE * LCD_WIDTH,
        FIRST_SCALE * LCD_HEIGHT, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window)
        renderer = SDL(CreateRenderer)(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer) {
        texture = SDL(CreateTexture)(renderer, SDL_PIXELFORMAT_XBGR8888,
                                     SDL_TEXTUREACCESS_STREAMING, LCD_WIDTH, LCD_HEIGHT);
    }
    if (!texture)
        return std::string("cannot open a window (") + SDL(GetError)() + ")";
    SDL(RenderSetLogicalSize)(renderer, LCD_WIDTH, LCD_HEIGHT);

    SDL(StopTextInput)();                         // Or an input method would take the letter keys.
    SDL(InitSubSystem)(SDL_INIT_GAMECONTROLLER);  // If this fails, there is still the keyboard.
    return std::nullopt;
}

void run_window()
{
    for (;;) {
        SDL(WaitEventTimeout)(nullptr, LOOK_INTERVAL_MS);
        for (SDL_Event event; SDL(PollEvent)(&event);)
            on_event(event);
        show(lcd_picture());
    }
}
