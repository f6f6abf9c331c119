#include "drivers/deferred_task.h"

#include "code_words.h"
#include "cpu/memory.h"
#include "drivers/toolbox.h"
#include "mac_os.h"
#include "macos_util.h"

namespace {

constexpr uint32 DTQueue = 0x0D92;

// Deferred task record (DeferredTask).
constexpr uint16 dtQType = 7;
constexpr uint32 dtAddr = 8;
constexpr uint32 dtParam = 12;
constexpr uint32 TASK_CODE = 20;

// Entered with dtParam in A1.
constexpr uint16 COMPLETION_CODE[] = {
    0x2019,           // move.l  (a1)+,d0
    0x2251,           // movea.l (a1),a1
    0x2078, JIODone,  // movea.l JIODone,a0
    JMP_A0,           // jmp     (a0)
};
static_assert(TASK_CODE + sizeof COMPLETION_CODE == TASK_RESULT);

}  // namespace

void build_deferred_task(uint32 task)
{
    mac_write16(task + qType, dtQType);
    mac_write32(task + dtAddr, task + TASK_CODE);
    mac_write32(task + dtParam, task + TASK_RESULT);
    mac_write_words(task + TASK_CODE, COMPLETION_CODE);
}

void queue_deferred_task(uint32 task)
{
    EnqueueMac(task, DTQueue);
}
