#include "drivers/adb.h"

#include "cpu/glue.h"
#include "cpu/memory.h"
#include "drivers/mac_keys.h"
#include "mac_os.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <initializer_list>

namespace {

// A command is an address in the high nibble, then two bits of action and two of register number.
constexpr uint8 ACTION_MASK = 0x0C;
constexpr uint8 LISTEN = 0x08;
constexpr uint8 TALK = 0x0C;
constexpr uint8 REGISTER_MASK = 0x03;

// Register 3 of every device: flags and address, then the handler id.
using Register = std::array<uint8, 2>;
constexpr uint8 ADDRESS_MASK = 0x0F;
constexpr uint8 SERVICE_REQUEST_ENABLE = 0x20;

// Handler ids that are orders to the device.
constexpr uint8 SET_FLAGS_AND_ADDRESS = 0x00;
constexpr uint8 SET_ADDRESS = 0xFE;

constexpr uint8 MOUSE_100_DPI = 1;
constexpr uint8 MOUSE_200_DPI = 2;
constexpr uint8 EXTENDED_MOUSE = 4;

constexpr Register KEY_REG_2_AT_RESET{0xFF, 0xFF};
constexpr Register KEY_REG_3_AT_RESET{0x62, 0x05};
constexpr Register MOUSE_REG_3_AT_RESET{0x63, MOUSE_100_DPI};

constexpr int BUTTON_COUNT = 3;
constexpr int KEY_COUNT = 128;
constexpr uint8 KEY_RELEASED = 0x80;
constexpr uint8 POWER_KEY = 0x7F;
constexpr uint8 NO_SECOND_KEY = 0xFF;
constexpr uint32 KEY_BUFFER_SIZE = 16;

// The keys that the keyboard's register 2 shows, each as a bit that is clear while it is down.
struct Modifier {
    uint8 code;
    uint8 bit;
};

constexpr Modifier MODIFIERS[] = {
    {KEY_FORWARD_DELETE, 14},
    {KEY_CAPS_LOCK, 13},
    {KEY_CONTROL, 11},
    {KEY_SHIFT, 10},
    {KEY_OPTION, 9},
    {KEY_COMMAND, 8},
    {KEYPAD_CLEAR, 7},  // Num Lock
    {KEY_F14, 6},       // Scroll Lock
};

// In the ADB Manager's globals: each device's service routine, which is followed by the address of
// its data area, and room for a packet.
constexpr uint32 KEYBOARD_SERVICE = 0x04;
constexpr uint32 MOUSE_SERVICE = 0x10;
constexpr uint32 PACKET_BUFFER = 0x163;

// Low-memory globals of the cursor.
constexpr uint32 MTemp = 0x0828;
constexpr uint32 RawMouse = 0x082C;
constexpr uint32 CrsrNew = 0x08CE;
constexpr uint32 CrsrCouple = 0x08CF;

// Shared with the host's thread, without locks.
static_assert(std::atomic<uint32>::is_always_lock_free);
std::atomic<bool> relative_mouse;
std::atomic<int32> mouse_x;
std::atomic<int32> mouse_y;
std::atomic<uint32> mouse_button;  // Bit n is set while button n is down.
std::atomic<uint32> key_states[KEY_COUNT / 32];

// The host fills an entry before it moves the write index, and the CPU's thread has read it before
// it moves the read index. Equal indices mean an empty ring.
uint8 key_buffer[KEY_BUFFER_SIZE];
std::atomic<uint32> key_read_ptr;
std::atomic<uint32> key_write_ptr;

// The CPU's thread alone.
Register key_reg_2 = KEY_REG_2_AT_RESET;
Register key_reg_3 = KEY_REG_3_AT_RESET;
Register mouse_reg_3 = MOUSE_REG_3_AT_RESET;
int32 old_mouse_x;
int32 old_mouse_y;
uint32 old_mouse_button;

void set_bit(std::atomic<uint32> &bits, int number, bool on)
{
    if (on)
        bits |= 1U << number;
    else
        bits &= ~(1U << number);
}

void record_button(int button, bool down)
{
    if (button >= 0 && button < BUTTON_COUNT)
        set_bit(mouse_button, button, down);
}

void record_key(int code, bool down)
{
    if (code < 0 || code >= KEY_COUNT)
        return;
    set_bit(key_states[code / 32], code % 32, down);

    const uint32 index = key_write_ptr;
    const uint32 next = (index + 1) % KEY_BUFFER_SIZE;
    if (next == key_read_ptr)
        return;
    key_buffer[index] = down ? code : code | KEY_RELEASED;
    key_write_ptr = next;
}

bool is_key_down(int code)
{
    return key_states[code / 32] >> code % 32 & 1;
}

// Writes a counted string, whole or not at all.
void put_data(uint32 address, std::initializer_list<uint32> bytes)
{
    if (!mac_writable_span(address, 1 + bytes.size()))
        return;
    mac_write8(address, bytes.size());
    for (const uint32 byte : bytes)
        mac_write8(++address, byte);
}

void talk(const Register *device, int number, uint32 data)
{
    if (device && number == 3) {
        // A device answers with a random address, so that two at one address collide and are found.
        const auto [flags, handler] = *device;
        put_data(data, {uint8((flags & ~ADDRESS_MASK) | (std::rand() & ADDRESS_MASK)), handler});
    } else if (device == &mouse_reg_3 && number == 1) {
        // Its identifier, 300 dots an inch, and a mouse rather than a tablet or a trackball.
        put_data(data, {'a', 'p', 'p', 'l', 300 >> 8, 300 & 0xFF, 1, BUTTON_COUNT});
    } else if (device == &key_reg_3 && number == 2) {
        uint32 bits = 0xFFF8 | key_reg_2[1];  // The low three are the lamps.
        for (const auto [code, bit] : MODIFIERS) {
            if (is_key_down(code))
                bits &= ~(1U << bit);
        }
        put_data(data, {bits >> 8, bits & 0xFF});
    } else {
        put_data(data, {});
    }
}

void listen(Register &device, int number, uint32 data)
{
    if (!mac_span(data, 3))
        return;
    const Register value{uint8(mac_read8(data + 1)), uint8(mac_read8(data + 2))};
    const auto take_bits = [&](uint8 mask) { device[0] = (device[0] & ~mask) | (value[0] & mask); };

    if (&device == &key_reg_3 && number == 2)
        key_reg_2 = value;
    if (number != 3)
        return;
    switch (value[1]) {
    case SET_ADDRESS: take_bits(ADDRESS_MASK); break;
    case SET_FLAGS_AND_ADDRESS: take_bits(SERVICE_REQUEST_ENABLE | ADDRESS_MASK); break;
    case MOUSE_100_DPI:
    case MOUSE_200_DPI:
    case EXTENDED_MOUSE:
        if (&device == &mouse_reg_3)
            device[1] = value[1];
        break;
    }
}

Register *device_at(int address)
{
    for (Register *device : {&mouse_reg_3, &key_reg_3}) {
        if (((*device)[0] & ADDRESS_MASK) == address)
            return device;
    }
    return nullptr;
}

// Calls a service routine as if its device had just been asked for register 0.
void send_packet(uint32 globals, uint32 service, const Register &device,
                 std::initializer_list<uint32> bytes)
{
    put_data(globals + PACKET_BUFFER, bytes);

    M68kRegisters r{};
    r.data_regs[0] = device[0] << 4 | TALK;
    r.addr_regs[0] = globals + PACKET_BUFFER;
    r.addr_regs[1] = mac_read32(globals + service);
    r.addr_regs[2] = mac_read32(globals + service + 4);
    r.addr_regs[3] = globals;
    Execute68k(r.addr_regs[1], &r);
}

void send_mouse_packet(uint32 globals, uint32 buttons, uint32 dx, uint32 dy)
{
    old_mouse_button = buttons;

    const auto up = [&](int button) { return buttons >> button & 1 ? 0U : 0x80U; };
    const uint32 first = up(0) | (dy & 0x7F);
    const uint32 second = up(1) | (dx & 0x7F);
    if (mouse_reg_3[1] == EXTENDED_MOUSE) {
        // Three more bits of each distance, and a fourth button that is never down.
        const uint32 third = up(2) | (dy >> 3 & 0x70) | 0x08 | (dx >> 7 & 0x07);
        send_packet(globals, MOUSE_SERVICE, mouse_reg_3, {first, second, third});
    } else {
        send_packet(globals, MOUSE_SERVICE, mouse_reg_3, {first, second});
    }
}

// Takes as much of a distance as a packet holds. The rest waits for the next.
int32 take_motion(std::atomic<int32> &distance)
{
    const int32 limit = mouse_reg_3[1] == EXTENDED_MOUSE ? 512 : 64;
    const int32 taken = std::clamp<int32>(distance, -limit, limit - 1);
    distance -= taken;
    return taken;
}

void report_mouse_motion(uint32 globals)
{
    const uint32 buttons = mouse_button;
    const int32 dx = take_motion(mouse_x);
    const int32 dy = take_motion(mouse_y);
    if (dx != 0 || dy != 0 || buttons != old_mouse_button)
        send_mouse_packet(globals, buttons, dx, dy);
}

// The bus knows only distances, so a position goes straight into the cursor's globals.
void report_mouse_position(uint32 globals)
{
    const int32 x = mouse_x;
    const int32 y = mouse_y;
    if (x != old_mouse_x || y != old_mouse_y) {
        for (const uint32 point : {MTemp, RawMouse}) {
            mac_write16(point, y);
            mac_write16(point + 2, x);
        }
        mac_write8(CrsrNew, mac_read8(CrsrCouple));
        old_mouse_x = x;
        old_mouse_y = y;
    }

    const uint32 buttons = mouse_button;
    if ((buttons ^ old_mouse_button) & 1)
        send_mouse_packet(globals, buttons, 0, 0);
}

void report_keys(uint32 globals)
{
    while (key_read_ptr != key_write_ptr) {
        const uint8 code = key_buffer[key_read_ptr];
        key_read_ptr = (key_read_ptr + 1) % KEY_BUFFER_SIZE;

        // A packet has room for two keys. The power key alone takes both places.
        send_packet(globals, KEYBOARD_SERVICE, key_reg_3,
                    {code, code == POWER_KEY ? code : NO_SECOND_KEY});
    }
}

}  // namespace

void ADBMouseMoved(int x, int y)
{
    if (relative_mouse) {
        mouse_x += x;
        mouse_y += y;
    } else {
        mouse_x = x;
        mouse_y = y;
    }
}

void ADBSetRelMouseMode(bool relative)
{
    relative_mouse = relative;
}

void ADBMouseDown(int button)
{
    record_button(button, true);
}

void ADBMouseUp(int button)
{
    record_button(button, false);
}

void ADBKeyDown(int code)
{
    record_key(code, true);
}

void ADBKeyUp(int code)
{
    record_key(code, false);
}

void ADBOp(uint8 command, uint32 data)
{
    Register *const device = device_at(command >> 4);
    const int action = command & ACTION_MASK;
    const int number = command & REGISTER_MASK;

    if (action == TALK) {
        talk(device, number, data);
    } else if (action == LISTEN && device) {
        listen(*device, number, data);
    } else if (action == 0 && number == 0) {  // SendReset, which every device obeys.
        key_reg_2 = KEY_REG_2_AT_RESET;
        key_reg_3 = KEY_REG_3_AT_RESET;
        mouse_reg_3 = MOUSE_REG_3_AT_RESET;
    }
}

void ADBInterrupt()
{
    const uint32 globals = mac_read32(ADBBase);
    if (globals == 0 || globals == 0xFFFFFFFF)
        return;  // The ADB Manager has not started yet.

    if (relative_mouse)
        report_mouse_motion(globals);
    else
        report_mouse_position(globals);
    report_keys(globals);

    mac_write32(globals + PACKET_BUFFER, 0);
    mac_write32(globals + PACKET_BUFFER + 4, 0);
}
