// The keyboard and the mouse on the Apple Desktop Bus.
#include "checks.h"
#include "screen.h"

enum { KEYBOARD = 2 << 4, MOUSE = 3 << 4, SEND_RESET = 0, LISTEN_3 = 0x0B, TALK_3 = 0x0F };
enum { EXTENDED_KEYBOARD = 5, PLAIN_MOUSE = 1, EXTENDED_MOUSE = 4 };
enum { RELEASED = 0x80, RETURN_KEY = 0x24, DELETE_KEY = 0x33, SHIFT_KEY = 0x38 };

// By key code, without and with Shift.
static const char CHARACTERS[2][DELETE_KEY + 1] = {
    "asdfhgzxcv\0bqweryt123465=97-80]ou[ip\0lj'k;\\,/nm.\0 `",
    "ASDFHGZXCV\0BQWERYT!@#$^%+(&_*)}OU{IP\0LJ\"K:|<?NM>\0 ~",
};

typedef struct {
    uint32_t address;
    Routine *service;
    void *data;
} Device;

typedef struct {
    Device keyboard, mouse;
    uint8_t rest[0x160];  // The emulator builds its packets in here.
} ADBVars;

extern ADBVars *ADBBase;
Routine do_nothing, keyboard_service_glue, mouse_service_glue;

Input input;

// The first byte of the data is its length.
static bool adb_op(uint8_t command, uint8_t *data)
{
    const struct {
        uint8_t *buffer;
        Routine *completion;
        void *completion_data;
    } pb = {data, do_nothing, NULL};
    return TRAP(_ADBOp, &pb, command) == noErr;
}

static int handler_of(uint8_t device)
{
    uint8_t data[9] = {0};
    return adb_op(device | TALK_3, data) && data[0] == 2 ? data[2] : 0;
}

Verdict check_adb(void)
{
    uint8_t data[9] = {0};
    const bool found = adb_op(SEND_RESET, data) && handler_of(KEYBOARD) == EXTENDED_KEYBOARD &&
                       handler_of(MOUSE) == PLAIN_MOUSE;

    // The longer packets hold all the motion that gathers while a slow host falls behind.
    uint8_t request[9] = {2, 0, EXTENDED_MOUSE};
    adb_op(MOUSE | LISTEN_3, request);

    ADBBase = allocate(sizeof *ADBBase);
    ADBBase->keyboard.service = keyboard_service_glue;
    ADBBase->mouse.service = mouse_service_glue;

    print("keyboard and mouse");
    return passed_if(found && handler_of(MOUSE) == EXTENDED_MOUSE);
}

void keyboard_service(const Registers *r)
{
    static bool shifted;
    static size_t length;

    const uint8_t *packet = r->a0;
    const uint8_t code = packet[1];
    if ((code & ~RELEASED) == SHIFT_KEY)
        shifted = code == SHIFT_KEY;
    else if (code == RETURN_KEY)
        input.return_typed = true;
    else if (code == DELETE_KEY && length > 0)
        input.text[--length] = '\0';
    else if (code < DELETE_KEY && CHARACTERS[shifted][code] && length < TEXT_SIZE - 1)
        input.text[length++] = CHARACTERS[shifted][code];
}

// Motion comes as seven low bits and three high bits of a signed number.
static int moved(int position, int low, int high, int limit)
{
    position += (low & 0x7F) + ((high & 3) << 7) - ((high & 4) << 7);
    return position < 0 ? 0 : position < limit ? position : limit - 1;
}

void mouse_service(const Registers *r)
{
    const uint8_t *packet = r->a0;
    input.button_down = !(packet[1] & RELEASED);
    input.y = moved(input.y, packet[1], packet[3] >> 4, SCREEN_HEIGHT);
    input.x = moved(input.x, packet[2], packet[3], SCREEN_WIDTH);
}
