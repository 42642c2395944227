#include "telnet/TelnetStream.h"

namespace telnet {

namespace {

// Longer than any com port control message; a longer subnegotiation is dropped whole.
constexpr std::size_t kMaxSubnegotiation = 64;

} // namespace

bool TelnetStream::wantedLocally(std::uint8_t option)
{
    return option == kBinary || option == kSuppressGoAhead || option == kComPort;
}

bool TelnetStream::wantedRemotely(std::uint8_t option)
{
    return option == kBinary || option == kSuppressGoAhead;
}

std::vector<std::uint8_t> TelnetStream::greeting()
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint8_t option : {kComPort, kBinary, kSuppressGoAhead}) {
        m_local[option].asked = true;
        bytes.insert(bytes.end(), {kIac, kWill, option});
    }
    for (const std::uint8_t option : {kBinary, kSuppressGoAhead}) {
        m_remote[option].asked = true;
        bytes.insert(bytes.end(), {kIac, kDo, option});
    }
    return bytes;
}

TelnetStream::Output TelnetStream::feed(std::span<const std::uint8_t> bytes)
{
    Output out;
    for (const std::uint8_t byte : bytes)
        take(byte, out);
    return out;
}

void TelnetStream::take(std::uint8_t byte, Output& out)
{
    switch (m_state) {
    case State::Data:
        if (byte == kIac)
            m_state = State::Iac;
        else
            addData(byte, out);
        return;
    case State::Iac:
        m_state = State::Data;
        if (byte == kIac) {
            addData(byte, out);
        } else if (byte == kDo || byte == kDont || byte == kWill || byte == kWont) {
            m_verb = byte;
            m_state = State::Verb;
        } else if (byte == kSb) {
            m_state = State::SubOption;
        }
        // Any other command (NOP, go-ahead, ...) means nothing to a serial line.
        return;
    case State::Verb:
        m_state = State::Data;
        negotiate(m_verb, byte, out);
        return;
    case State::SubOption:
        m_subOption = byte;
        m_subData.clear();
        m_subOverflow = false;
        m_state = State::SubData;
        return;
    case State::SubData:
        if (byte == kIac)
            m_state = State::SubIac;
        else
            addSubData(byte);
        return;
    case State::SubIac:
        if (byte == kIac) {
            addSubData(byte);
            m_state = State::SubData;
            return;
        }
        endSubnegotiation(out);
        // IAC SE ends it; any other command ends it too, and counts as itself.
        m_state = State::Iac;
        if (byte != kSe)
            take(byte, out);
        else
            m_state = State::Data;
        return;
    }
}

void TelnetStream::addData(std::uint8_t byte, Output& out)
{
    if (out.received.empty() || out.received.back().kind != Received::Kind::Data)
        out.received.push_back({Received::Kind::Data});
    out.received.back().bytes.push_back(byte);
}

void TelnetStream::addSubData(std::uint8_t byte)
{
    if (m_subData.size() < kMaxSubnegotiation)
        m_subData.push_back(byte);
    else
        m_subOverflow = true;
}

void TelnetStream::endSubnegotiation(Output& out)
{
    if (m_subOption != kComPort || m_subOverflow || m_subData.empty())
        return;
    out.received.push_back({Received::Kind::ComPortAnswer,
                            std::vector<std::uint8_t>(m_subData.begin() + 1, m_subData.end()), m_subData.front()});
}

// Each side of each option changes only on a request or an answer: a request that changes
// nothing gets no answer, and an answer to the client's own request gets none either, so
// that the two ends never loop.
void TelnetStream::negotiate(std::uint8_t verb, std::uint8_t option, Output& out)
{
    const bool local = verb == kDo || verb == kDont;
    const bool on = verb == kDo || verb == kWill;
    OptionState& state = local ? m_local[option] : m_remote[option];
    const bool wanted = local ? wantedLocally(option) : wantedRemotely(option);
    const bool asked = state.asked;
    state.asked = false;

    if (on && !wanted) {
        // Refused, as often as asked; it is never on.
        out.toSend.insert(out.toSend.end(), {kIac, local ? kWont : kDont, option});
        return;
    }
    const bool changed = on != state.enabled;
    if (changed) {
        state.enabled = on;
        if (!asked) {
            const std::uint8_t answer = local ? (on ? kWill : kWont) : (on ? kDo : kDont);
            out.toSend.insert(out.toSend.end(), {kIac, answer, option});
        }
    }
    if (!local || option != kComPort)
        return;
    if (on && changed)
        out.received.push_back({Received::Kind::ComPortAgreed});
    else if (!on && (changed || asked)) // the offer refused, or what was agreed withdrawn
        out.received.push_back({Received::Kind::ComPortRefused});
}

std::vector<std::uint8_t> TelnetStream::escape(std::span<const std::uint8_t> data)
{
    std::vector<std::uint8_t> escaped;
    escaped.reserve(data.size());
    for (const std::uint8_t byte : data) {
        escaped.push_back(byte);
        if (byte == kIac)
            escaped.push_back(kIac);
    }
    return escaped;
}

std::vector<std::uint8_t> TelnetStream::comPortCommand(ComPortCode code, std::span<const std::uint8_t> value)
{
    std::vector<std::uint8_t> bytes{kIac, kSb, kComPort, static_cast<std::uint8_t>(code)};
    const std::vector<std::uint8_t> escaped = escape(value);
    bytes.insert(bytes.end(), escaped.begin(), escaped.end());
    bytes.insert(bytes.end(), {kIac, kSe});
    return bytes;
}

} // namespace telnet
