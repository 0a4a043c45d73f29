/*
 * Builds the summaries of the story slots: for each slot, whether its file reads and, if so, the
 * time it was saved.
 */
#include "data/save_slots.h"

#include "core/user_files.h"
#include "data/save_data.h"

// One summary for each of the 99 story slots, 0 to 98.
cVector<cSaveSlotInfo> SaveSlotInfos(kSaveSlotCount);

cSaveSlotInfo::cSaveSlotInfo() {
  RegisterFields(CurrentVersion);
  Clear();
}

void cSaveSlotInfo::RegisterFields(std::int32_t /*version*/) {
  ResetFieldLists();
  AddInt(&m_bUsed);
}

void cSaveSlotInfo::SetFrom(const cSaveData& save) {
  m_bUsed = 1;
  m_Time = save.m_SaveTime;
}

void ScanSaveSlots(cVector<cSaveSlotInfo>& list) {
  // One record read into again and again: only its save time is taken.
  cSaveData scratch;
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    cSaveSlotInfo& info = list[i];
    // Cleared before the read, so a missing or broken file shows as an unused slot.
    info.m_bUsed = 0;
    const std::string path = SaveSlotFileName(i);
    std::string why;
    switch (ReadUserFile(scratch, path, why)) {
      case UserFileRead::kRead:
        info.SetFrom(scratch);
        break;
      case UserFileRead::kBroken:
        // A file that exists but does not read is set aside with the reason the read gave, and the
        // slot stays unused.
        SetAsideUnreadable(path, why);
        break;
      case UserFileRead::kMissing:
        break;
    }
  }
}
