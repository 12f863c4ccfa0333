#include "menu_commands.h"

#include <string>

#include "debug/trace_log.h"
#include "host/host_functions.h"
#include "host/host_services.h"
#include "host/shell_handles.h"
#include "tool_bar.h"
#include "version.h"

namespace {

struct HostCommand {
    int number;
    DWORD hostFunction;
};

const HostCommand hostCommands[] = {
    {100, 50397185},  {101, 50397186},  {102, 50397187},  {103, 50397188},  {104, 50397189},  {106, 33685593},
    {107, 67239986},  {200, 33685554},  {201, 33685555},  {202, 33751041},  {203, 33685509},  {204, 33685508},
    {205, 33685507},  {206, 67239953},  {207, 67239954},  {208, 67239956},  {209, 67239979},  {210, 67239980},
    {211, 33685592},  {212, 67239951},  {300, 67239944},  {301, 67239945},  {302, 67239946},  {303, 67239947},
    {304, 67239948},  {305, 67239949},  {306, 67239987},  {307, 67239988},  {308, 67239990},  {309, 67239991},
    {310, 67239989},  {311, 67239950},  {401, 33685610},  {402, 33685517},  {403, 33685513},  {404, 33685559},
    {405, 33685514},  {406, 33685515},  {407, 33685516},  {408, 33685520},  {409, 33685521},  {410, 33685522},
    {411, 33685518},  {412, 33685519},  {413, 33685621},  {500, 67239961},  {501, 67239962},  {502, 67239975},
    {503, 67239964},  {600, 84017154},  {602, 84017155},  {603, 83951621},  {604, 83951618},  {605, 83951617},
    {606, 83951619},  {607, 83951620},  {608, 83951622},  {609, 83951626},  {610, 83951623},  {611, 83951624},
    {700, 84017153},  {701, 84017159},  {702, 84017158},  {703, 84017160},  {706, 84017157},  {800, 33685589},
    {801, 67239965},  {802, 67239978},  {803, 67239992},  {804, 67239968},  {805, 67239970},  {806, 67239967},
    {807, 67239952},  {1100, 67239977}, {1101, 67239983}, {1102, 67239976}, {1103, 67239937}, {1104, 67239981},
    {6010, 84017161}, {6011, 84017162}, {6012, 84017163}, {6013, 84017164}, {7040, 84017165}, {7041, 84017166},
    {7042, 84017167}, {7043, 84017168}, {7050, 84017169}, {7051, 84017170}, {7052, 84017171},
};

// "现行单元(N)": a new unit of the kind of the current page.
const HostCommand unitByPageKind[] = {
    {1, 33685513}, {2, 33685514}, {3, 33685515}, {4, 33685516}, {6, 33685520}, {7, 33685521}, {8, 33685522},
};

template <size_t N>
void runFrom(const HostCommand (&table)[N], int key) {
    for (const HostCommand& command : table)
        if (command.number == key) {
            callHostFunction(command.hostFunction, 0, 0);
            return;
        }
}

HWND hostMainWindow() { return hostFunctions.host0503->mainWindow(); }

}  // namespace

int CALLBACK MenuCommands::onMenuSelect(HELE, int number, BOOL*) {
    traceLine("id:" + std::to_string(number));
    switch (number) {
        case 808:
        case 809:
        case 810: SendMessageA(hostMainWindow(), WM_COMMAND, WPARAM(10000 + number - 808), 0); break;
        case 707: startBlackMoonCompile(); break;
        case 400: {
            int kind = 0;
            callHostFunction(84082690, reinterpret_cast<INT_PTR>(&kind), 0);
            runFrom(unitByPageKind, kind);
            break;
        }
        case 1301:
        case 1302: ShellExecuteA(nullptr, "open", feedbackAddress, "", "", SW_SHOWNORMAL); break;
        case 1303: ShellAboutA(XWnd_GetHWND(ShellFrame), "Tarvolin", TRV_PRODUCT_NAME " " TRV_VERSION, nullptr); break;
        default: runFrom(hostCommands, number); break;
    }
    return 0;
}
