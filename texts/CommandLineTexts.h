/*
 * Holds the command line's texts as constant Text pairs, each giving the Chinese and the English
 * of one message, heading or help paragraph. Text::in picks one by language, and QString::arg
 * fills its %1, %2... markers. Markers are matched by number, not by position, so the two
 * languages may place them in different orders, as kValueLooksLikeOption and kTooFewDescriptors
 * do. Several texts are pieces that only read right joined to another: they open or end with a
 * separator or a space, and the Chinese side leaves out the spaces the English needs between
 * sentences.
 */
#pragma once

#include "texts/Text.h"

// What tavrin-cli says: its messages, its output for people and its help (the command
// table in cli/ holds each command's and option's own lines). Besides these it shares
// the fields' names (texts/FieldNames.h) and the messages of an outcome (texts/Messages.h)
// with the window.

// What is wrong with the command line or a plan file, and where it lies.
inline constexpr Text kUnknownLanguage{"--lang：未知的语言“%1”；可用：zh, en",
                                       "--lang: unknown language “%1”; allowed: zh, en"};
// Joins a place to what is wrong there: a full-width colon in Chinese, a colon and a space in
// English.
inline constexpr Text kWhereSeparator{"：", ": "};
inline constexpr Text kNeedsValue{"%1 缺少值（%2）", "%1 needs a value (%2)"};
// Opens with its own separator and, in English, with ", and", so it only reads right appended to
// another message. %1 is the option and %2 the word taken for its value. With %1 = --text and %2 =
// --plan it gives ", and “--plan” is an option: give a value that starts with a dash as
// --text=VALUE".
inline constexpr Text kValueLooksLikeOption{
    "：“%2”是选项；以短横开头的值请写成 %1=值",
    ", and “%2” is an option: give a value that starts with a dash as %1=VALUE"};
inline constexpr Text kUnknownOption{"未知的选项 %1", "unknown option %1"};
inline constexpr Text kGivenTwice{"%1 给出了两次；只能给一次", "%1 is given twice; give it once"};
inline constexpr Text kTakesNoValue{"%1 不带值", "%1 takes no value"};
// %2 appears twice but is filled by one argument, since QString::arg replaces every marker that
// has the same number; %3 lists the options the command takes.
inline constexpr Text kOptionOfAnotherCommand{"%1 不能用于 %2；%2 可用：%3", "%1 does not go with %2; %2 takes: %3"};
inline constexpr Text kHelpTakesOneCommand{"help 只接受一个命令", "help takes one command"};
inline constexpr Text kUnknownCommand{"未知的命令“%1”；可用：%2", "unknown command “%1”; allowed: %2"};
// %2 and %3 are the bounds of the allowed range, passed in with the text rather than written into
// it.
inline constexpr Text kNotATimeout{"“%1”不是以毫秒计的时间；可用：%2 到 %3",
                                   "“%1” is not a time in milliseconds; allowed: %2 to %3"};
// The field options are written out by name in both languages, so this text has to change whenever
// those options do.
inline constexpr Text kNothingToWrite{"没有要写入的值：请给出 --text 或字段选项（--band --channel --mhz --type --baud "
                                      "--data-bits --parity --stop-bits），或 --plan",
                                      "nothing to write: give --text or field options (--band --channel --mhz --type "
                                      "--baud --data-bits --parity --stop-bits), or --plan"};
inline constexpr Text kNoPortGiven{"没有给出串口；可用：COM1 到 COM12，或 /dev 下的设备路径",
                                   "no port given; allowed: COM1 to COM12, or device paths under /dev"};
inline constexpr Text kPlanGivesPorts{
    "串口和值都来自计划文件：不要再在命令行上给出",
    "the ports and their values come from the plan file: give none on the command line"};
inline constexpr Text kNoCommandGiven{"没有给出命令；可用：%1", "no command given; allowed: %1"};
inline constexpr Text kNoFileGiven{"没有给出文件", "no file given"};
// %1 is the command line to run for help; the English quotes it with straight single quotes, the
// Chinese with curly double quotes.
inline constexpr Text kTryHelp{"请运行“%1”查看用法。", "Try '%1'."};
inline constexpr Text kQuoteRunsPastLine{
    "引号中的单元格越过了行尾（引号没有闭合？）；没有值含有换行",
    "a quoted cell runs past the end of its line (is a quote never closed?); no value holds a line break"};
inline constexpr Text kControlCharacterInCell{"单元格中有控制字符 %1", "control character %1 in a cell"};
inline constexpr Text kQuoteEnclosesWholeCell{"引号只能包住整个单元格", "a quote may only enclose a whole cell"};
inline constexpr Text kTextAfterClosingQuote{"右引号后还有文字", "text after a closing quote"};
inline constexpr Text kQuoteNeverClosed{"引号没有闭合", "a quote is never closed"};
inline constexpr Text kFileLine{"%1 第 %2 行", "%1, line %2"};
inline constexpr Text kFileLineColumn{"%1，第 %2 列", "%1, column %2"};
inline constexpr Text kUnknownColumn{"未知的列“%1”；可用：%2", "unknown column “%1”; allowed: %2"};
inline constexpr Text kColumnTwice{"列“%1”出现了两次", "column “%1” is named twice"};
inline constexpr Text kNoPortColumn{"表头没有 port 列", "the header has no port column"};
// %1 is the row's count of cells, %2 the header's count of columns.
inline constexpr Text kCellCountDiffers{"有 %1 个单元格，表头有 %2 列", "%1 cells, but the header names %2 columns"};
inline constexpr Text kFileLineNamedColumn{"%1，%2 列", "%1, column %2"};
inline constexpr Text kNoPortInRow{"没有串口", "no port"};
inline constexpr Text kNoValueToWrite{"没有要写入的值", "no value to write"};
inline constexpr Text kStandardInput{"标准输入", "standard input"};
// %1 is the most rows a plan may have.
inline constexpr Text kTooManyRows{"计划最多只能有 %1 行", "a plan may have at most %1 rows"};
inline constexpr Text kPlanNeedsRows{"计划需要一行表头和至少一行数据",
                                     "a plan needs a header row and at least one row"};
inline constexpr Text kCannotBeRead{"无法读取：%1", "cannot be read: %1"};
inline constexpr Text kReadingInterrupted{"读取被中断", "reading was interrupted"};
// The 1 MiB limit is written into both languages, and %1 is the size found, in bytes, so the words
// have to change along with the limit.
inline constexpr Text kPlanTooLarge{"超过 1 MiB（%1 字节）：计划最多只能这么大",
                                    "larger than 1 MiB (%1 bytes), the most a plan may hold"};
inline constexpr Text kNotAPort{
    "“%1”不是串口；可用：COM1 到 COM12，/dev 下的设备路径（如 /dev/ttyUSB0），"
    "或网络串口 rfc2217://主机:端口（IPv6 地址放在方括号中）",
    "“%1” is not a port; allowed: COM1 to COM12, a device path under /dev (such as /dev/ttyUSB0), "
    "or a port on the network, rfc2217://HOST:PORT (an IPv6 address in brackets)"};
// %1 and %2 are the two names given, and %3 is the device both lead to.
inline constexpr Text kSameDevice{"%1 与 %2 是同一个设备 %3；每个设备只能给一次",
                                  "%1 is the same device as %2: %3; give each device once"};

// What is wrong with the value of a field.
inline constexpr Text kChannelOutsideBand{"信道 %1 不在 %2 频段内；可用：%3 到 %4",
                                          "channel %1 is outside the %2 band; allowed: %3 to %4"};
// The range 0 to 255 is written into the text; each band allows only part of it.
inline constexpr Text kNotAChannelNumber{"“%1”不是信道号；可用：0 到 255（视频段而定）",
                                         "“%1” is not a channel number; allowed: 0 to 255, as the band has them"};
// %1 names the kind of entry, %2 the value given and %3 the allowed ones. The Chinese sets %1
// right against 未知的 and the quote, with no spaces.
inline constexpr Text kUnknownEntry{"未知的%1“%2”；可用：%3", "unknown %1 “%2”; allowed: %3"};
// %2 is the allowed range of frequencies and %3 the step between them, in MHz.
inline constexpr Text kNotAChannelFrequency{"“%1”不是信道频率；可用：%2，步进 %3 MHz",
                                            "“%1” is not a channel frequency; allowed: %2, in steps of %3 MHz"};
// Fourteen digits are the seven bytes of a configuration, two digits to a byte.
inline constexpr Text kNotHexText{"“%1”不是 14 位十六进制数字（0-9、A-F）",
                                  "“%1” is not 14 hexadecimal digits (0-9, A-F)"};
// %1 is a field's label; the Chinese puts it directly before 代码, while the English leaves a space
// before "code".
inline constexpr Text kCodeStandsForNothing{"%1代码 %2 无效；可用：%3", "%1 code %2 stands for nothing; allowed: %3"};
inline constexpr Text kTextGoesAlone{"--text 给出全部七个字节：请单独使用，或只用字段选项",
                                     "--text gives all seven bytes: give it alone, or give field options"};
inline constexpr Text kMhzPicksBandAndChannel{
    "--mhz 已选定频段和信道：不要再给 --band 或 --channel",
    "--mhz picks the band and the channel: give it without --band and --channel"};
inline constexpr Text kBandNeedsChannel{
    "--band 需要 --channel（或改用 --mhz）：模块现在的信道未必在新频段内",
    "--band needs --channel (or give --mhz): the module's channel may not be in the new band"};
// %2 is the top channel allowed when no --band is given.
inline constexpr Text kChannelNotInEveryBand{"信道 %1 并非每个频段都有；不给 --band 时可用：0 到 %2",
                                             "channel %1 is not in every band; allowed without --band: 0 to %2"};

// How a port's work ended: the configuration's lines, and the sentences of a result.
inline constexpr Text kUnknownCode{"未知代码 %1", "unknown code %1"};
inline constexpr Text kFrequencyLabel{"频率", "frequency"};
// Follows a value in a configuration's line. The English puts two spaces before it; the Chinese
// uses full-width brackets, which need none.
inline constexpr Text kWasBefore{"（原为 %1）", "  (was %1)"};
// kReadStep, kWriteStep and kReadBackStep are noun phrases made to fill a step slot, such as %1 of
// kNoReplyTo or %2 of kDeviceWentAway; in English each carries its own "the".
inline constexpr Text kReadStep{"读取命令", "the read command"};
inline constexpr Text kWriteStep{"写入命令", "the write command"};
inline constexpr Text kReadBackStep{"回读命令", "the read-back"};
inline constexpr Text kLineKeptReceiving{"线路一直在接收数据，%1没有发出。",
                                         "The line kept receiving, so %1 was not sent."};
inline constexpr Text kNoReplyTo{"%1没有回应。", "No reply to %1."};
inline constexpr Text kReplyCutShort{"%1的回应不完整：%2。", "The reply to %1 was cut short: %2."};
inline constexpr Text kReplyWithoutLeadByte{"%1的回应不以 C0 开头：%2。",
                                            "The reply to %1 does not start with C0: %2."};
inline constexpr Text kNotAcknowledgement{
    "模块对写入命令的回答 %1 不是确认。",
    "The module answered the write command with %1, which is not its acknowledgement."};
inline constexpr Text kErrorReplyTo{"模块对%1回答了错误：%2。", "The module answered %1 with an error reply: %2."};
inline constexpr Text kReadBackDiffers{"回读的配置与写入的不同：回读 %1，写入 %2。",
                                       "The read-back differs from what was written: read back %1, written %2."};
// kNothingWritten, kWriteNotKnown and kWriteNotVerified follow another sentence. The English opens
// with a space to part them; the Chinese needs none after 。.
inline constexpr Text kNothingWritten{"没有写入。", " Nothing was written."};
inline constexpr Text kWriteNotKnown{"不知道模块是否接受了写入。", " Whether the module took the write is not known."};
inline constexpr Text kWriteNotVerified{"模块确认了写入，但未经回读核实。",
                                        " The module acknowledged the write, but it is not verified."};
// %1 is the field's label, %2 the code the module holds, and %3 the option's name without its
// dashes, which the text adds.
inline constexpr Text kModuleCodeStandsForNothing{
    "模块的%1代码 %2 无效；请用 --%3（或 --text）给出新值。",
    "The module holds %1 code %2, which stands for nothing; give --%3 (or --text) to replace it."};
// %1 is the channel the module holds and %2 the band that lacks it.
inline constexpr Text kModuleChannelOutsideBand{
    "模块的信道 %1 不在 %2 频段内；请用 --channel 或 --mhz 给出新值。",
    "The module holds channel %1, which the %2 band does not have; give --channel or --mhz to replace it."};
inline constexpr Text kInterrupted{"在完成之前被中断。", "Interrupted before the port was done."};
inline constexpr Text kInterruptedAfterWrite{
    "在写入命令发出之后被中断：写入未经核实。",
    "Interrupted after the write command went out: the write is not verified."};
inline constexpr Text kInterruptedBeforeWrite{"在写入命令发出之前被中断：没有写入。",
                                              "Interrupted before the write command went out: nothing was written."};
inline constexpr Text kReadDone{"已读取配置。", "The configuration was read."};
inline constexpr Text kWriteDone{"配置已写入，回读一致。", "The configuration was written and read back the same."};
inline constexpr Text kDryRunDone{"试运行：没有写入。", "Dry run: nothing was written."};
inline constexpr Text kDeviceWentAway{"设备 %1 在%2期间断开了。", "The device %1 went away during %2."};
// The English ends in a space because a further sentence follows it; the Chinese, whose sentences
// join without one, does not.
inline constexpr Text kOpeningFailed{"打开 %1 失败。", "Opening %1 failed. "};
// %2: what the device kept instead (kKeptInstead), or nothing when that is not known.
inline constexpr Text kRefusesConfigurationMode{"%1 不接受 9600 波特、8 位数据位、无校验、1 位停止位%2。",
                                                "%1 does not take 9600 baud, 8 data bits, no parity, one stop bit%2."};
// Opens with its own separator. An empty %2 in kRefusesConfigurationMode therefore ends the
// sentence right after "stop bit", while a filled one appends ": " and what was kept.
inline constexpr Text kKeptInstead{"：%1", ": %1"};

// What stands in the way of a run, and what a run tells on standard error.
inline constexpr Text kCannotOpenLog{"tavrin-cli: 无法打开日志 %1：%2\n", "tavrin-cli: cannot open the log %1: %2\n"};
inline constexpr Text kCannotWriteOutput{"tavrin-cli: 无法写入标准输出：%1\n",
                                         "tavrin-cli: cannot write to standard output: %1\n"};
inline constexpr Text kCannotStartThread{"tavrin-cli: 无法启动线程：%1\n", "tavrin-cli: cannot start a thread: %1\n"};
inline constexpr Text kCannotWriteLog{"tavrin-cli: 无法写入日志：%1\n", "tavrin-cli: cannot write to the log: %1\n"};
// %1 is a port's name and %2 the device it leads to. %2 is used twice: once as the device, once as
// what to name.
inline constexpr Text kConsoleNotScanned{"%1（%2）是系统控制台：没有扫描；要扫描它，请在命令行上给出 %2。\n",
                                         "%1 (%2) is the system console: not scanned; name %2 to scan it.\n"};
inline constexpr Text kNoModuleAnswered{"空闲的串口上没有模块响应。\n", "No module answered on a free port.\n"};
// Unlike the texts around it, it has no newline and no program name, so it stands inside another
// text.
inline constexpr Text kFifoWithoutReader{"这是一个没有程序在读取的 FIFO", "it is a FIFO that no program reads from"};
// %1 is the ports, %2 the descriptors needed, %3 the limit and %4 the free ones, and the English
// names %4 before %3. For example, 10 ports needing 24 with 20 free under a limit of 1024 reads
// "...needs 24 file descriptors, but only 20 are free under the limit of 1024...".
inline constexpr Text kTooFewDescriptors{
    "tavrin-cli：同时处理 %1 个串口需要 %2 个文件描述符，而上限 %3（ulimit -n）之内只有 %4 个空闲；请提高上限（ulimit "
    "-Hn），或少给几个串口\n",
    "tavrin-cli: working on %1 port(s) at once needs %2 file descriptors, but only %4 are free under the limit of %3 "
    "(ulimit -n); raise the limit (ulimit -Hn), or name fewer ports\n"};

// The states of a port in the list of ports; in English, as scripts get them.
inline constexpr Text kFreeState{"空闲", "free"};
inline constexpr Text kBusyState{"被占用", "busy"};
inline constexpr Text kAbsentState{"不存在", "absent"};
inline constexpr Text kNoPermissionState{"无权限", "no-permission"};
inline constexpr Text kUnusableState{"无法使用", "unusable"};
inline constexpr Text kConsoleState{"系统控制台", "console"};

// The help.
inline constexpr Text kUsageLabel{"用法：", "Usage: "};
// The help's paragraphs carry their own line breaks and end in one; the English also breaks its
// lines inside the text.
inline constexpr Text kPortsParagraph{"PORT 为 COM1 到 COM12（不分大小写），或 /dev 下的设备路径。多个串口同时进行。\n",
                                      "PORT is COM1 to COM12, in any letter case, or a device path under /dev. Several "
                                      "ports\nare worked on at the same time.\n"};
inline constexpr Text kLinkPortsParagraph{
    "PORT 为 COM1 到 COM12（不分大小写），/dev 下的设备路径，或网络串口 rfc2217://主机:端口（IPv6\n"
    "地址放在方括号中）。两个串口同时进行。\n",
    "PORT is COM1 to COM12, in any letter case, a device path under /dev, or a port on the\n"
    "network, rfc2217://HOST:PORT (an IPv6 address in brackets). Both ports are worked on\n"
    "at once.\n"};
inline constexpr Text kProgramSummary{
    "读写串口上无线数传模块的配置，可同时处理多个串口。\n",
    "Reads and writes the configuration of radio modules on serial ports, many ports at once.\n"};
inline constexpr Text kCommandsHeading{"命令：\n", "Commands:\n"};
inline constexpr Text kOptionsHeading{"选项：\n", "Options:\n"};
inline constexpr Text kCommandHelpHint{
    "“tavrin-cli help COMMAND”或“tavrin-cli COMMAND --help”显示该命令的选项和退出状态。\n",
    "'tavrin-cli help COMMAND' or 'tavrin-cli COMMAND --help' shows a command's options and\nexit statuses.\n"};
inline constexpr Text kFieldsHeading{"字段（未给出的字段保持模块原值）：\n",
                                     "Fields (a field not given keeps the module's value):\n"};
inline constexpr Text kExitStatusHeading{"退出状态：\n", "Exit status:\n"};

// The link test: its arguments, the modules' whereabouts, its figures and its verdict.
inline constexpr Text kTakesTwoPorts{"%1 需要两个串口", "%1 takes two ports"};
// These three texts share the bounds %2 to %3 and differ in what was wrong with %1: outside the
// bounds, not a whole number, or not a number at all.
inline constexpr Text kOutOfRange{"“%1”超出范围；可用：%2 到 %3", "“%1” is out of range; allowed: %2 to %3"};
inline constexpr Text kNotAWholeNumber{"“%1”不是整数；可用：%2 到 %3", "“%1” is not a whole number; allowed: %2 to %3"};
inline constexpr Text kNotANumber{"“%1”不是数字；可用：%2 到 %3", "“%1” is not a number; allowed: %2 to %3"};
// %1 is a port and %3 a channel.
inline constexpr Text kWhereabouts{"%1（%2，信道 %3）", "%1 (%2, channel %3)"};
inline constexpr Text kChannelMismatch{
    "%1 的模块在 %2，%3 的模块在 %4：两者互相收不到",
    "the module on %1 is on %2 and the one on %3 on %4: they cannot hear each other"};
// kNothingSentWithoutForce and kSendingAnyway open with a semicolon and end the sentence, so they
// finish a text that stops without a full stop, such as kChannelMismatch.
inline constexpr Text kNothingSentWithoutForce{"；未发送任何数据包（--force 照样发送）。",
                                               "; no packet was sent (--force sends anyway)."};
inline constexpr Text kSendingAnyway{"；照样发送。", "; sending anyway."};
// %6 as %2 of kRefusesConfigurationMode.
inline constexpr Text kRefusesModuleUart{"%1 不接受其模块的串口设置 %2 %3%4%5%6。",
                                         "%1 does not take its module's UART settings, %2 %3%4%5%6."};
// %3: kLinkInFlight or nothing; %8: one of the loss texts.
inline constexpr Text kLinkCounts{"发送 %1，收到 %2，%3丢失 %4，损坏 %5，重复 %6，乱序 %7（%8）",
                                  "%1 sent, %2 received, %3%4 lost, %5 corrupted, %6 duplicated, %7 out of order (%8)"};
// Ends with its own comma and space, so kLinkCounts reads the same whether %3 holds this text or
// nothing. For example, 100 sent, 95 received, 2 in flight and 3 lost reads "100 sent, 95
// received, 2 in flight, 3 lost, ...".
inline constexpr Text kLinkInFlight{"在途 %1，", "%1 in flight, "};
inline constexpr Text kLinkLoss{"丢包率 %1 %", "loss %1 %"};
// %1 is the loss in percent; %2 is how many packets have a known fate, those not still in flight.
inline constexpr Text kLinkLossOfKnown{"在去向已知的 %2 个包中丢包率 %1 %", "loss %1 % of the %2 whose fate is known"};
inline constexpr Text kLinkLossNotKnown{"丢包率未知：每个包都还在途中",
                                        "loss not known: every packet is still in flight"};
// This and the goodput texts after it open with a newline and a two-space indent, so they continue
// a result on indented lines. The both-directions texts are instead lines of their own, ending in
// a newline.
inline constexpr Text kLinkLatency{"\n  延迟：最小 %1 ms，中位 %2 ms，95 % %3 ms，最大 %4 ms",
                                   "\n  latency: min %1 ms, median %2 ms, 95 % %3 ms, max %4 ms"};
// %3 is the goodput %1 as a percent of the ceiling %2.
inline constexpr Text kLinkGoodput{"\n  有效吞吐：%1 字节/秒，上限 %2 字节/秒（%3 %）",
                                   "\n  goodput: %1 bytes/s of %2 bytes/s (%3 %)"};
inline constexpr Text kLinkGoodputShared{
    "\n  有效吞吐：%1 字节/秒（最多 %2 字节/秒；空中由两个方向共用：见两个方向合计）",
    "\n  goodput: %1 bytes/s (at most %2 bytes/s; the air is shared: see both directions)"};
// When the goodput is more than the ceiling: %1 the goodput, %2 the ceiling.
inline constexpr Text kLinkGoodputBeyond{
    "\n  有效吞吐：%1 字节/秒，超过串口设置和 --air-rate 所定的上限 %2 字节/秒：--air-rate 是否给低了？",
    "\n  goodput: %1 bytes/s, more than the ceiling of %2 bytes/s the UARTs and --air-rate set: is --air-rate too "
    "low?"};
inline constexpr Text kLinkBothDirectionsBeyond{
    "两个方向合计：有效吞吐 %1 字节/秒，超过 --air-rate 所定的空中上限 %2 字节/秒：--air-rate 是否给低了？\n",
    "both directions: goodput %1 bytes/s, more than the air's %2 bytes/s that --air-rate sets: is --air-rate too "
    "low?\n"};
inline constexpr Text kLinkBothDirections{"两个方向合计：有效吞吐 %1 字节/秒\n",
                                          "both directions: goodput %1 bytes/s\n"};
// %3 is the goodput %1 as a percent of the air's ceiling %2.
inline constexpr Text kLinkBothDirectionsOfAir{"两个方向合计：有效吞吐 %1 字节/秒，空中上限 %2 字节/秒（%3 %）\n",
                                               "both directions: goodput %1 bytes/s of the air's %2 bytes/s (%3 %)\n"};
// %2/%3 is the number of packets sent out of those to send.
inline constexpr Text kLinkProgress{"%1 已发 %2/%3，收到 %4，损坏 %5", "%1 %2/%3 sent, %4 received, %5 corrupted"};
inline constexpr Text kLinkInterrupted{"被中断；以上是到此为止的结果。", "interrupted; the figures so far."};
// %1 is the loss in percent and %2 the most allowed; kLossBeyond gives the other verdict with the
// same markers.
inline constexpr Text kLossWithin{"丢包率 %1 %，不超过允许的 %2 %。", "loss %1 %, within the %2 % allowed."};
inline constexpr Text kLinkTestStep{"链路测试", "the link test"};
// Before sending: %1 → %2 more than its ceiling, or the two directions more than the air,
// each followed by kOverflowsBuffers.
inline constexpr Text kOffersMoreThanTheLink{"%1 → %2 每秒提供 %3 字节，多于链路能承载的 %4 字节/秒",
                                             "%1 → %2 offers %3 bytes/s, more than the %4 bytes/s the link carries"};
inline constexpr Text kOffersMoreThanTheAir{"两个方向合计每秒提供 %1 字节，多于空中能承载的 %2 字节/秒",
                                            "the two directions together offer %1 bytes/s, more than the %2 bytes/s "
                                            "the air carries"};
// Its leading colon takes the place of the full stop that both kOffersMoreThan texts lack.
inline constexpr Text kOverflowsBuffers{
    "：数据在模块中排队，模块的缓冲区满后丢弃溢出的部分；不给 --interval 时，link 的发送不超过链路的承载能力。",
    ": packets queue in the modules, whose buffers drop what overflows; without --interval, link sends no faster "
    "than the link carries."};
// Same markers as kLossWithin.
inline constexpr Text kLossBeyond{"丢包率 %1 %，超过允许的 %2 %。", "loss %1 %, more than the %2 % allowed."};
