// The Telnet stream a network port's server sends: any bytes are taken without harm.
//
// Besides not crashing: the stream gives the same data, messages and answers whether the
// bytes come whole or cut in two, as a socket may cut them; a message's value stays within
// the bounded subnegotiation; the answers never outgrow what provoked them; and any data,
// escaped as the client sends it, comes back out of a fresh stream unchanged.
#include "telnet/TelnetStream.h"
#include "tests/fuzz/PropertyCheck.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

// What a stream made of its input: the data run together, the messages in order, the answers.
struct Taken {
    std::vector<std::uint8_t> data;
    std::vector<telnet::Received> messages;
    std::vector<std::uint8_t> answers;

    void add(const telnet::TelnetStream::Output& out)
    {
        for (const telnet::Received& received : out.received) {
            if (received.kind == telnet::Received::Kind::Data)
                data.insert(data.end(), received.bytes.begin(), received.bytes.end());
            else
                messages.push_back(received);
        }
        answers.insert(answers.end(), out.toSend.begin(), out.toSend.end());
    }
};

bool SameMessages(const std::vector<telnet::Received>& a, const std::vector<telnet::Received>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].code != b[i].code || a[i].bytes != b[i].bytes)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte says where the socket cuts the rest.
    const std::span<const std::uint8_t> input(bytes + 1, size - 1);
    const std::size_t cut = input.empty() ? 0 : bytes[0] % (input.size() + 1);

    telnet::TelnetStream whole;
    Taken fromWhole;
    fromWhole.add(whole.feed(input));

    telnet::TelnetStream pieces;
    Taken fromPieces;
    fromPieces.add(pieces.feed(input.first(cut)));
    fromPieces.add(pieces.feed(input.subspan(cut)));

    PROPERTY(fromWhole.data == fromPieces.data);
    PROPERTY(SameMessages(fromWhole.messages, fromPieces.messages));
    PROPERTY(fromWhole.answers == fromPieces.answers);
    PROPERTY(whole.comPortAgreed() == pieces.comPortAgreed());

    // Every data byte costs at least one byte of input, and every answer (three bytes) at
    // least a three-byte negotiation.
    PROPERTY(fromWhole.data.size() <= input.size());
    PROPERTY(fromWhole.answers.size() <= input.size());
    for (const telnet::Received& message : fromWhole.messages)
        PROPERTY(message.bytes.size() <= 64);

    telnet::TelnetStream fresh;
    Taken unescaped;
    unescaped.add(fresh.feed(telnet::TelnetStream::escape(input)));
    PROPERTY(unescaped.data == std::vector<std::uint8_t>(input.begin(), input.end()));
    PROPERTY(unescaped.messages.empty() && unescaped.answers.empty());
    return 0;
}
