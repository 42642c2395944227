/*
 * Reads a terminal's settings straight from the kernel with TCGETS2, decodes size, parity and stop
 * bits, and prints them in the short form tests show.
 */
#include "tests/support/KernelLineView.h"

// termios2 cannot share a translation unit with <termios.h>.
#include <asm/termbits.h>
#include <sys/ioctl.h>

std::optional<LineSettings> KernelLineSettings(int fd)
{
    struct termios2 kernel {};
    if (ioctl(fd, TCGETS2, &kernel) != 0)
        return std::nullopt;
    const tcflag_t flags = kernel.c_cflag;

    std::uint8_t dataBits = 0;
    switch (flags & CSIZE) {
    case CS5: dataBits = 5; break;
    case CS6: dataBits = 6; break;
    case CS7: dataBits = 7; break;
    case CS8: dataBits = 8; break;
    }
    Parity parity = Parity::None;
    // PARODD counts only when PARENB is set.
    if ((flags & PARENB) != 0)
        parity = (flags & PARODD) != 0 ? Parity::Odd : Parity::Even;
    // c_ospeed holds the rate as a plain number, custom rates included, so no table of B-constants
    // is needed.
    return LineSettings{kernel.c_ospeed, dataBits, parity, (flags & CSTOPB) != 0 ? StopBits::Two : StopBits::One};
}

void PrintTo(const LineSettings& settings, std::ostream* out)
{
    const char parity = settings.parity == Parity::None ? 'N' : settings.parity == Parity::Odd ? 'O' : 'E';
    *out << settings.baudRate << ' ' << int(settings.byteSize) << parity
         << (settings.stopBits == StopBits::Two ? 2 : 1);
}
