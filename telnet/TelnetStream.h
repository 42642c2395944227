#pragma once

#include "telnet/TelnetCodes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace telnet {

// What came in from the server, in the order it came.
struct Received {
    enum class Kind {
        Data,           // bytes from the device, unescaped
        ComPortAnswer,  // a com port control message from the server: code and value
        ComPortAgreed,  // the server takes com port control commands from now on
        ComPortRefused, // the server will not take them
    };
    Kind kind;
    std::vector<std::uint8_t> bytes{}; // the data, or the message's value
    std::uint8_t code = 0;             // for a com port message, the server's code
};

// The client's side of a Telnet stream with com port control, without sockets: fed the
// bytes that came in, it gives back the data and the server's messages, and the bytes to
// send in answer to the server's negotiation. Whatever the server sends, it answers each
// option at most once per change and keeps no more than a bounded subnegotiation.
class TelnetStream {
public:
    struct Output {
        std::vector<Received> received;
        std::vector<std::uint8_t> toSend; // answers to the server's negotiation
    };

    // What the client says first: it offers com port control, and asks for 8-bit data
    // and no go-aheads both ways.
    std::vector<std::uint8_t> greeting();
    Output feed(std::span<const std::uint8_t> bytes);

    // Data for the server, every 0xFF doubled.
    static std::vector<std::uint8_t> escape(std::span<const std::uint8_t> data);
    // A com port control command with its value, escaped.
    static std::vector<std::uint8_t> comPortCommand(ComPortCode code, std::span<const std::uint8_t> value);

    bool comPortAgreed() const { return m_local[kComPort].enabled; }

private:
    // One side of one option: whether it is on, and whether the client asked for a change
    // and waits for the answer (an answer is never answered).
    struct OptionState {
        bool enabled = false;
        bool asked = false;
    };
    enum class State { Data, Iac, Verb, SubOption, SubData, SubIac };

    void take(std::uint8_t byte, Output& out);
    void addData(std::uint8_t byte, Output& out);
    void addSubData(std::uint8_t byte);
    void negotiate(std::uint8_t verb, std::uint8_t option, Output& out);
    void endSubnegotiation(Output& out);
    static bool wantedLocally(std::uint8_t option);
    static bool wantedRemotely(std::uint8_t option);

    State m_state = State::Data;
    std::uint8_t m_verb = 0;
    std::uint8_t m_subOption = 0;
    std::vector<std::uint8_t> m_subData;
    bool m_subOverflow = false;
    std::array<OptionState, 256> m_local{};  // what the client does (WILL / WONT)
    std::array<OptionState, 256> m_remote{}; // what the server does (DO / DONT)
};

} // namespace telnet
