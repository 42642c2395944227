#include "serial/LineReadback.h"

// termios2 carries the real baud rate, custom rates included; it cannot share a
// translation unit with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

std::optional<LineSettings> ReadLineSettings(int fd)
{
    struct termios2 t {};
    if (ioctl(fd, TCGETS2, &t) != 0)
        return std::nullopt;

    std::uint8_t byteSize = 8;
    switch (t.c_cflag & CSIZE) {
    case CS5: byteSize = 5; break;
    case CS6: byteSize = 6; break;
    case CS7: byteSize = 7; break;
    default: byteSize = 8; break;
    }
    Parity parity = Parity::None;
    if (t.c_cflag & PARENB)
        parity = (t.c_cflag & PARODD) ? Parity::Odd : Parity::Even;
    const StopBits stopBits = (t.c_cflag & CSTOPB) ? StopBits::Two : StopBits::One;
    return LineSettings{t.c_ospeed, byteSize, parity, stopBits};
}
