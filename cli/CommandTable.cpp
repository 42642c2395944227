/*
 * Holds the tables of commands and options that the parser, the help and the dispatch read. Each
 * table is a function-local static built on the first call and returned by reference, so the
 * pointers the lookups hand out stay valid for the whole run. A command entry gives its usages,
 * operand kind, Chinese and English help, its own options, its exit statuses and the function that
 * runs it. The lookups are linear searches by exact name.
 */
#include "cli/CommandTable.h"

#include "cli/Commands.h"
#include "cli/LinkCommand.h"
#include "cli/edit/ConfigEdit.h"

#include <algorithm>

namespace {

// What read and write end with; scan, ports and help have their own.
const ExitStatusInfo kUsageStatus{64, {"参数有误；未触碰任何串口", "the arguments were wrong; no port was touched"}};
// 130 is 128 plus SIGINT's 2, which is what Ctrl+C gives; the text states the rule for other
// signals.
const ExitStatusInfo kSignalStatus{130,
                                   {"被 Ctrl+C 中断；收到信号 N 时为 128+N（129 SIGHUP，143 SIGTERM）",
                                    "interrupted by Ctrl+C; 128+N after signal N (129 SIGHUP, 143 SIGTERM)"}};
// This and the other statuses from 64 up follow sysexits.h: 64 usage, 66 no input, 71
// operating-system error, 73 cannot create, 74 input/output error.
const ExitStatusInfo kDescriptorStatus{
    71,
    {"文件描述符不够所给的串口用（ulimit -n），或无法启动线程；未触碰任何串口",
     "too few file descriptors for the ports named (ulimit -n), or no thread\ncould be started; no port was "
     "touched"}};
// Kept apart from 74: 73 is a log that could not be opened, 74 results or a log that could not be
// written.
const ExitStatusInfo kLogStatus{73,
                                {"日志无法打开；未触碰任何串口", "the log could not be opened; no port was touched"}};
const ExitStatusInfo kOutputStatus{74, {"结果或日志无法写入", "the results or the log could not be written"}};
// The statuses read and write share, in ascending order.
const std::vector<ExitStatusInfo> kTaskStatuses{
    {0, {"每个串口都成功", "every port succeeded"}},
    {1, {"有模块失败", "a module failed"}},
    {2, {"有串口无法打开", "a port could not be opened"}},
    kUsageStatus,
    {66, {"计划文件无法读取", "the plan could not be read"}},
    kDescriptorStatus,
    kLogStatus,
    kOutputStatus,
    kSignalStatus,
};

// The field options first, then the options write adds to them; the list becomes the write entry's
// options.
QStringList WriteOptions()
{
    // ConfigEdit::optionNames() is read during the first call to Commands(), so a new field option
    // shows up among write's options without a change to this file.
    return ConfigEdit::optionNames() + QStringList{"plan", "dry-run", "json", "log", "quiet", "timeout"};
}

} // namespace

const std::vector<CommandInfo>& Commands()
{
    // Each entry's options leave out lang and help, which OptionsOfEveryCommand supplies; help
    // takes no option of its own. Only link gives optionHelp, replacing the per-port wording of
    // json and log with per-direction wording. ports and scan take PortsOrListed, so they may run
    // with no port. The embedded newlines break the long texts into lines.
    static const std::vector<CommandInfo> kCommands{
        {"ports",
         {"[PORT...] [OPTIONS]"},
         Operands::PortsOrListed,
         {"列出 COM1 到 COM12（或给出的串口）：各自指向的设备及其状态",
          "list COM1 to COM12, or the ports given: the device each leads to, and its state"},
         {"列出 COM1 到 COM12，或给出的串口：每个名称指向的设备，以及它是空闲、被占用、不存在、无权限、\n"
          "无法使用还是系统控制台。存在的串口会被打开，随即关闭；系统控制台只有按路径或经你自己的链接\n"
          "给出时才打开。",
          "Lists COM1 to COM12, or the ports given: the device each name leads to, and whether it is\n"
          "free, busy, absent, no-permission, unusable or the system console. Each port that exists\n"
          "is opened and closed again at once; the system console only when it is named by its path\n"
          "or through a link of your own."},
         {"json"},
         {{0, {"列表已显示", "the list was shown"}}, kUsageStatus, kOutputStatus},
         ListPorts},
        {"read",
         {"PORT... [OPTIONS]"},
         Operands::Ports,
         {"读取每个模块", "read each module"},
         {"读取每个模块，显示频段、信道、频率、串口类型、波特率、数据位、校验位、停止位和配置文本。",
          "Reads each module and shows its band, channel, frequency, interface type, baud rate, data\n"
          "bits, parity, stop bits and configuration text."},
         {"json", "log", "quiet", "timeout"},
         kTaskStatuses,
         ReadModules},
        {"write",
         {"PORT... FIELD... [OPTIONS]", "--plan FILE [OPTIONS]"},
         Operands::Ports,
         {"读取每个模块，修改给出的字段，写入并回读", "read each module, change the fields given, write, read back"},
         {"读取每个模块，修改给出的字段（其余字段保持模块原值），写入后回读。只有模块确认了写入、\n"
          "且回读的配置与写入的相同，该串口才算成功。用 --plan 时每个串口的值来自计划文件。",
          "Reads each module, changes the fields given (the others keep the module's values), writes\n"
          "the result and reads it back. A port succeeds only when the module acknowledged the write\n"
          "and the read-back equals what was written. With --plan each port's values come from a plan\n"
          "file."},
         WriteOptions(),
         kTaskStatuses,
         WriteModules},
        {"scan",
         {"[PORT...] [OPTIONS]"},
         Operands::PortsOrListed,
         {"同时读取每个空闲串口，列出有模块响应的串口", "read every free port at once, list where a module answered"},
         {"同时读取给出的串口，或 COM1 到 COM12 中每个指向设备的串口（系统控制台除外），\n"
          "列出有模块响应的串口及其配置。",
          "Reads the ports given, or else every port of COM1 to COM12 that leads to a device but the\n"
          "system console, all at once, and shows the ports where a module answered, with its\n"
          "configuration."},
         {"json", "log", "quiet", "timeout"},
         {{0, {"有模块响应", "a module answered"}},
          {1, {"没有模块响应", "no module answered"}},
          kUsageStatus,
          kDescriptorStatus,
          kLogStatus,
          kOutputStatus,
          kSignalStatus},
         Scan},
        {"link",
         {"PORT PORT [OPTIONS]"},
         Operands::TwoPorts,
         {"在两个模块之间发送编号的数据包，测量链路", "send numbered packets between two modules and measure the link"},
         {"先读取两个模块；频段或信道不同时，说出两个频率并退出，不发送（--force 照样发送）。然后按\n"
          "各自模块的串口设置打开两个串口，从第一个向第二个发送带序号和校验的数据包（--both 时也反向），\n"
          "不给 --interval 时以链路能承载的最快速度发送。每个方向一条记录：发送、收到、丢失、损坏、重复、\n"
          "乱序的包数，延迟（最小、中位、95 %、最大），以及有效吞吐与该方向上限（较慢的串口和空中速率）\n"
          "之比；--both 时另有两个方向合计与空中上限之比。被中断或设备断开时，最近发出、尚未到达的包\n"
          "算作在途，不算丢失。标准错误是终端时显示一行实时进度。间隔长于模块断包时间的数据包，在空中\n"
          "各成一包。",
          "Reads both modules first; when their band or channel differ, names both frequencies and\n"
          "exits without sending (--force sends anyway). Then opens each port at its module's own\n"
          "UART settings and sends packets, each with a sequence number and a checksum, from the\n"
          "first to the second (with --both, back too), as fast as the link carries them unless\n"
          "--interval is given. Gives one record per direction: the packets sent, received, lost,\n"
          "corrupted, duplicated and out of order; the latency (minimum, median, 95th percentile,\n"
          "maximum); and the goodput against the direction's ceiling, the slower UART and the air.\n"
          "With --both, also the two directions together against the air. Packets sent shortly\n"
          "before an interruption or a device that went away are in flight, not lost. A live\n"
          "progress line shows on standard error when it is a terminal. Packets sent with an\n"
          "interval longer than the module's pause each go on the air as a packet of their own."},
         {"count", "size", "interval", "both", "force", "max-loss", "air-rate", "json", "log", "quiet", "timeout"},
         {{0, {"每个方向的丢包率都不超过 --max-loss", "the loss stayed within --max-loss in each direction"}},
          {1,
           {"丢包超过 --max-loss，或两个模块的信道不同，或模块没有回应读取",
            "more loss than --max-loss, or the modules are on different channels, or a module failed its read"}},
          {2,
           {"有串口无法打开、不接受模块的串口设置，或中途断开",
            "a port could not be opened, did not take its module's UART settings, or went away"}},
          kUsageStatus,
          kLogStatus,
          kOutputStatus,
          kSignalStatus},
         RunLink,
         {{"json", {"每个方向输出一行 JSON 对象", "one JSON object per direction per line"}},
          {"log", {"每个方向向 FILE 追加一行 JSON", "append one JSON line per direction to FILE"}}}},
        {"help",
         {"[COMMAND]"},
         Operands::Command,
         {"显示某个命令的帮助", "show the help of a command"},
         {"显示命令的用法、选项和退出状态；不给命令时列出所有命令。",
          "Shows a command's usage, options and exit statuses; without a command, lists the commands."},
         {},
         {{0, {"帮助已显示", "the help was shown"}}, kUsageStatus},
         ShowHelp},
    };
    // The reference stays valid for the whole run, since the vector is a static.
    return kCommands;
}

// Compares the whole name exactly, letter case included, so "Read" finds nothing and gives
// nullptr.
const CommandInfo* CommandNamed(const QString& name)
{
    const auto command = std::find_if(Commands().begin(), Commands().end(),
                                      [&name](const CommandInfo& c) { return name == QLatin1String(c.name); });
    // The pointer points into the static table: it stays valid and is not to be freed.
    return command == Commands().end() ? nullptr : &*command;
}

// Every option of every command; which command takes which is in each CommandInfo's options.
const std::vector<OptionInfo>& Options()
{
    // shortName 0 means no short form and a null valueName marks a switch; only help and version
    // set run, replacing the command.
    static const std::vector<OptionInfo> kOptions{
        {"band",
         0,
         "BAND",
         {"300M、400M、800M 或 900M；需同时给出 --channel", "300M, 400M, 800M or 900M; needs --channel"}},
        {"channel",
         0,
         "N",
         {"频段内的信道；不给 --band 时为 0 到 93", "channel within the band; without --band, 0 to 93"}},
        {"mhz", 0, "F", {"频率（MHz）：由它选定频段和信道", "frequency in MHz: picks band and channel"}},
        {"type", 0, "TYPE", {"TTL、RS232 或 RS485", "TTL, RS232 or RS485"}},
        {"baud",
         0,
         "N",
         {"1200 2400 4800 9600 19200 28800 38400 57600 76800 115200",
          "1200 2400 4800 9600 19200 28800 38400 57600 76800 115200"}},
        {"data-bits", 0, "N", {"8 或 9", "8 or 9"}},
        {"parity", 0, "P", {"none（无）、odd（奇）或 even（偶）", "none, odd or even"}},
        {"stop-bits", 0, "N", {"1 或 2", "1 or 2"}},
        {"text",
         0,
         "HEX14",
         {"全部七个字节，14 位十六进制数字；单独使用", "all seven bytes as 14 hexadecimal digits, alone"}},
        {"plan",
         0,
         "FILE",
         {"从 CSV 文件（- 为标准输入）取串口和各自的值：一行表头（port 和不带短横的\n字段名），"
          "然后每个串口一行；最多 10000 行、1 MiB",
          "take the ports and their values from a CSV file ('-' for standard\n"
          "input): a header row (port and field names without dashes), then a row\n"
          "per port; at most 10000 rows and 1 MiB"}},
        {"dry-run",
         'n',
         nullptr,
         {"读取并显示将要写入的内容；不写入", "read and show what would be written; write nothing"}},
        {"json", 'j', nullptr, {"每个串口输出一行 JSON 对象", "one JSON object per port per line"}},
        {"log", 0, "FILE", {"每个串口向 FILE 追加一行 JSON", "append one JSON line per port to FILE"}},
        {"quiet", 'q', nullptr, {"标准错误上不显示进度行", "no progress lines on standard error"}},
        {"timeout",
         0,
         "MS",
         {"每一步等待模块回应的时间，10 到 60000 毫秒（默认 "
          "1000）；\n模块回应慢时给大一些；link：最后一个包发出后线路可安静多久",
          "how long each step waits for the module's reply, 10 to 60000 ms\n(default 1000); more for slow modules; "
          "link: how long the line may\n"
          "stay quiet after the last packet"}},
        {"count",
         0,
         "N",
         {"发送的数据包个数，1 到 1000000（默认 100）", "packets to send, 1 to 1000000 (default 100)"}},
        {"size",
         0,
         "BYTES",
         {"每个数据包的字节数（含序号和校验），9 到 4096（默认 32）",
          "bytes of each packet, sequence and checksum included, 9 to 4096\n(default 32)"}},
        {"interval",
         0,
         "MS",
         {"相邻两个数据包开始发送的间隔，0 到 60000 毫秒（默认 0：链路能承载的最快速度）",
          "from the start of one packet to the next, 0 to 60000 ms (default 0:\nas fast as the link carries)"}},
        {"both", 0, nullptr, {"也从第二个串口向第一个发送", "send from the second port to the first too"}},
        {"force", 0, nullptr, {"两个模块信道不同时照样发送", "send even when the modules are on different channels"}},
        {"max-loss",
         0,
         "PERCENT",
         {"允许的丢包率，0 到 100（默认 0）", "the loss allowed, 0 to 100 percent (default 0)"}},
        {"air-rate",
         0,
         "BPS",
         {"模块的空中速率（比特/秒），用于吞吐上限；0 为未知（默认 9600）",
          "the modules' air rate in bits per second, for the goodput limit;\n0 for not known (default 9600)"}},
        {"lang",
         0,
         "zh|en",
         {"消息的语言；默认取自 LC_ALL、LC_MESSAGES、LANG",
          "language of messages; by default from LC_ALL, LC_MESSAGES, LANG"}},
        {"help", 'h', nullptr, {"显示帮助", "show the help"}, ShowHelp},
        {"version", 'V', nullptr, {"显示版本", "show the version"}, ShowVersion},
    };
    return kOptions;
}

// Exact, case-sensitive match on the long name without dashes: "dry-run", not "--dry-run".
const OptionInfo* OptionNamed(const QString& name)
{
    const auto option = std::find_if(Options().begin(), Options().end(),
                                     [&name](const OptionInfo& o) { return name == QLatin1String(o.name); });
    return option == Options().end() ? nullptr : &*option;
}

const OptionInfo* OptionWithShortName(QChar shortName)
{
    const auto option = std::find_if(Options().begin(), Options().end(), [shortName](const OptionInfo& o) {
        // Options without a short name hold 0 and are skipped, so even a lookup of the character 0
        // matches none of them.
        return o.shortName != 0 && shortName == QLatin1Char(o.shortName);
    });
    // nullptr also for a letter no option has, such as 'x'.
    return option == Options().end() ? nullptr : &*option;
}

// Every command takes these two on top of its own list.
const QStringList& OptionsOfEveryCommand()
{
    static const QStringList kNames{"lang", "help"};
    return kNames;
}

// version goes only before a command, so it is here but not in OptionsOfEveryCommand.
const QStringList& OptionsWithoutCommand()
{
    static const QStringList kNames{"lang", "help", "version"};
    return kNames;
}

QString Dashed(const QString& name)
{
    // Always two dashes, even for a one-letter name, so it suits long names only.
    return QStringLiteral("--") + name;
}

// Builds the help spelling: "-j, --json" for json, "--log FILE" for log, "-h, --help" for help,
// "--both" for both.
QString Spelled(const OptionInfo& option)
{
    QString text = Dashed(QLatin1String(option.name));
    // The short form goes in front, followed by a comma and a space.
    if (option.shortName != 0)
        text = QStringLiteral("-%1, ").arg(QLatin1Char(option.shortName)) + text;
    // A switch has no value name, so its spelling ends at its long name.
    if (option.valueName != nullptr)
        text += QLatin1Char(' ') + QLatin1String(option.valueName);
    return text;
}
