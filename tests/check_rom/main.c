// The check ROM: runs each check and shows its result, then follows the mouse and the keyboard
// until Return is typed.
#include "checks.h"
#include "font.h"
#include "screen.h"

enum {
    PAPER = RGB(29, 29, 28),
    INK = RGB(4, 4, 6),
    FAINT_INK = RGB(12, 12, 14),
    BANNER = RGB(4, 7, 14),
    WHITE = RGB(31, 31, 31),
    RED = RGB(31, 0, 0),
    GREEN = RGB(0, 31, 0),
    BLUE = RGB(0, 0, 31),
};

// In cells of the font.
enum { NAME_COLUMN = 3, VERDICT_COLUMN = 22, DETAIL_COLUMN = 31, MACHINE_COLUMN = 55 };
// CHECKS fills the rows from CHECKS_ROW down, now 4 to 13, and must end above the box for typed
// text, which begins 4 pixels above TEXT_ROW.
enum { TITLE_ROW = 1, CHECKS_ROW = 4, TEXT_ROW = 16, HINTS_ROW = 19, HINT_ROWS = 3 };
enum { SWATCH_COLUMN = 71, TEXT_COLUMN = 11 };

enum { POINTER_START_X = 440, POINTER_START_Y = 60 };

// The order matters: check_drivers installs the drivers that the disk checks read through, and
// check_adb connects the service routines that fill input for the loop in main.
static const struct {
    const char *name;
    Verdict (*run)(void);
} CHECKS[] = {
    {"Start-up", check_reset},
    {"Drivers", check_drivers},
    {"Video card", check_video},
    {"Floppy disk", check_floppy},
    {"Hard disk", check_hard_disk},
    {"Clock", check_clock},
    {"Parameter RAM", check_parameter_ram},
    {"60 Hz interrupt", check_ticks},
    {"Time Manager", check_time_manager},
    {"Desktop Bus", check_adb},
};

// Indexed by Verdict, so a new verdict needs an entry here.
static const struct {
    const char *text;
    Colour colour;
} VERDICTS[] = {
    [FAILED] = {"FAILED", RGB(26, 2, 2)},
    [PASSED] = {"ok", RGB(0, 16, 4)},
    [SKIPPED] = {"skipped", FAINT_INK},
};

static void draw_banner(void)
{
    fill(0, 0, SCREEN_WIDTH, 3 * CELL_HEIGHT + 2, BANNER);
    set_pen(NAME_COLUMN, TITLE_ROW, WHITE);
    set_text_scale(2);
    print("Quillory II check ROM");
    set_pen(MACHINE_COLUMN, TITLE_ROW, WHITE);
    print(MACHINE_NAME);

    // These show at a glance whether the colours reach the LCD in the right order.
    static const Colour SWATCHES[] = {RED, GREEN, BLUE};
    for (size_t i = 0; i < COUNT(SWATCHES); i++)
        fill((SWATCH_COLUMN + 2 * i) * CELL_WIDTH, CELL_HEIGHT, 10, GLYPH_HEIGHT - 1, SWATCHES[i]);
}

static void run_checks(void)
{
    for (size_t i = 0; i < COUNT(CHECKS); i++) {
        set_pen(NAME_COLUMN, CHECKS_ROW + i, INK);
        print(CHECKS[i].name);
        // The pen goes to the detail column before the run because a check prints its own
        // findings. The verdict is known only afterwards and goes to their left.
        set_pen(DETAIL_COLUMN, CHECKS_ROW + i, FAINT_INK);
        const Verdict verdict = CHECKS[i].run();
        set_pen(VERDICT_COLUMN, CHECKS_ROW + i, VERDICTS[verdict].colour);
        print(VERDICTS[verdict].text);
    }
}

static void draw_hints(void)
{
    set_pen(NAME_COLUMN, TEXT_ROW, INK);
    print("Typed");
    set_pen(NAME_COLUMN, HINTS_ROW, FAINT_INK);
    print("The stick moves the pointer, and CROSS clicks.");
    set_pen(NAME_COLUMN, HINTS_ROW + 1, FAINT_INK);
    print("SELECT changes to chords and back: CIRCLE, then SQUARE, types an h.");
    set_pen(NAME_COLUMN, HINTS_ROW + 2, INK);
    print("START (Return) shuts down.");
}

static void draw_typed_text(void)
{
    // The box has a spare cell on either side: at most 55 characters and the cursor take 56 of its
    // 58 cells. Filling it first also wipes characters that were deleted.
    fill((TEXT_COLUMN - 1) * CELL_WIDTH, TEXT_ROW * CELL_HEIGHT - 4, (TEXT_SIZE + 2) * CELL_WIDTH,
         CELL_HEIGHT + 4, WHITE);
    set_pen(TEXT_COLUMN, TEXT_ROW, INK);
    for (const char *character = input.text; *character; character++)
        print_character(*character);
    print_character('_');
}

static void draw_pointer(void)
{
    show_pointer(input.x, input.y, input.button_down ? RED : WHITE);
}

static void follow_input(void)
{
    // Starts out all zero, like input.text, so the box is redrawn only once something is typed.
    // main draws the empty one.
    static char shown[TEXT_SIZE];

    wait_for_tick();
    // The pointer is off the screen while the text changes, and comes back at its latest position.
    hide_pointer();
    if (!same_bytes(shown, input.text, TEXT_SIZE)) {
        __builtin_memcpy(shown, input.text, TEXT_SIZE);
        draw_typed_text();
    }
    draw_pointer();
}

static void shut_down(void)
{
    // The mouse is reported before the keys, so its last move may come a tick after Return.
    follow_input();

    hide_pointer();
    fill(0, HINTS_ROW * CELL_HEIGHT, SCREEN_WIDTH, HINT_ROWS * CELL_HEIGHT, PAPER);
    set_pen(NAME_COLUMN, HINTS_ROW, INK);
    print("It is now safe to quit.");
    draw_pointer();
    wait_for_tick();

    // This comes last, so whoever sees the note knows that the LCD shows the final picture.
    leave_note_on_disks(input.text);
    // On the 24-bit machine this does nothing and returns, so main goes on to its endless loop.
    power_off();
}

int main(void)
{
    // Set before check_adb connects the mouse, since mouse_service adds each motion to the
    // position it finds here.
    input.x = POINTER_START_X;
    input.y = POINTER_START_Y;
    fill(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, PAPER);
    draw_banner();

    finish_start_up();
    run_checks();

    draw_hints();
    draw_typed_text();
    draw_pointer();
    // keyboard_service sets return_typed and nothing clears it, so Return typed while the checks
    // still run, once check_adb has connected the keyboard, ends this loop at once.
    while (!input.return_typed)
        follow_input();

    shut_down();
    for (;;)
        wait_for_tick();
}
