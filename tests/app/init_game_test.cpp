#include "app/init_game.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/no_flip.h"
#include "app/startup_steps.h"
#include "app/system_ini_keys.h"
#include "core/close_request.h"
#include "core/fps_readout.h"
#include "core/game_random.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "core/record_base.h"
#include "core/record_version.h"
#include "core/report_log.h"
#include "core/scene_manager.h"
#include "core/subsystem_links.h"
#include "core/system_ini.h"
#include "gfx/dd_palette.h"
#include "gfx/dd_state.h"
#include "gfx/game_fonts.h"
#include "gfx/surface_lock.h"
#include "gfx/surface_records.h"
#include "input/input.h"
#include "input/key_config.h"
#include "make_sample_game/sample_game.h"
#include "data/common_palette.h"
#include "data/data_read_context.h"
#include "data/database.h"
#include "data/name_tables.h"
#include "data/option_data.h"
#include "data/surface_defs.h"
#include "flow/arrange.h"
#include "world/effect_tables.h"
#include "platform/sound/sound_mixer.h"
#include "support/byte_builder.h"
#include "support/project_state.h"
#include "data/system_data.h"
#include "gfx/dd_fill.h"
#include "gfx/dd_surface.h"
#include "gfx/core_blit.h"
#include "support/bmp_fixture.h"
#include "platform/clock.h"
#include "platform/files/path_resolver.h"
#include "platform/input/key_flags.h"
#include "platform/message_queue.h"
#include "platform/process/window_registry.h"
#include "sound/music_manager.h"
#include "sound/music_thread.h"
#include "sound/sound_effects.h"
#include "support/temp_folder.h"
#include "support/utf8.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempFolder;

TEST(StartupTable, NamesEveryStepOfTheStartUpAndTheShutDownInTheirOrder) {
  const std::vector<std::string> startup = {
      "timer, random seed and record version", "data folder", "user and project folders", "database",
      "effect copies and frame tables", "system data", "System.ini", "drawing backend choice", "command-line stage",
      "scene manager pace", "key repeat", "screen mode", "main window and title", "video stretch", "drawing library",
      "texture failure text and surface pairs", "window placement", "show window", "video report",
      "palette and transparent colour", "no-flip flag", "start-up surfaces", "fonts and digit sheets",
      "key configuration", "options", "8-bit palette", "music", "sound table", "sound device", "sound effects",
      "world map and common palette", "stage from the command line"};
  std::vector<std::string> names;
  for (const StartupStep& step : StartupSteps()) names.push_back(step.name);
  EXPECT_EQ(names, startup);

  const std::vector<std::string> shutdown = {"font cache report", "timer period",           "sound and music",
                                             "scenes",            "fonts and digit sheets", "drawing library",
                                             "keyboard hooks"};
  names.clear();
  for (const ShutdownStep& step : ShutdownSteps()) names.push_back(step.name);
  EXPECT_EQ(names, shutdown);
}

TEST(StartupTable, TheDirectDrawPresentCopiesUnlessFlippingKeepsThePace) {
  struct Case {
    bool windowed;
    int vsync;
    int monitorHz;
    int noFlip;
  };
  const Case cases[] = {
      {true, 1, 60, 1},    // a window always copies
      {false, 0, 60, 1},   // no vertical sync: flipping would wait for it
      {false, 1, 59, 1},   // a monitor slower than the game
      {false, 1, 60, 0},   // flipping keeps step
      {false, 1, 120, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecideNoFlip(c.windowed, c.vsync, c.monitorHz, 60), c.noFlip) << c.windowed << c.vsync << c.monitorHz;
  }
}

class FixedClock : public platform::ClockSource {
 public:
  std::uint32_t NowMs() override { return 1; }
  void Sleep(std::uint32_t) override {}
};

TEST(StartupTable, TheFirstStepSeedsTheGeneratorFromTheClockAndSetsTheRecordLayout) {
  FixedClock clock;
  platform::SetClockSource(&clock);
  CurrentVersion = 0;
  StripCRFlag = 0;
  StartupContext context;
  EXPECT_TRUE(startup::TimerSeedAndVersion(context));
  platform::SetClockSource(nullptr);
  EXPECT_EQ(CurrentVersion, 750);
  EXPECT_EQ(StripCRFlag, 1);
  EXPECT_EQ(GameRandom(), 41) << "seeded with the clock's 1";
}

// The command line comes as the host writes text (UTF-8); the stage is named in the game's code
// page, or, when it cannot be, said to be unreadable and not played.
TEST(StartupTable, TheCommandLineNamesTheStageInTheGamesCodePageUnlessItCannotBeOne) {
  TempFolder folder;
  ASSERT_TRUE(LogInit((folder.path() / "Report_Game.txt").string()));
  std::string kanji129Utf8, kanji129;  // 387 bytes in UTF-8, 258 in CP932
  for (int i = 0; i < 129; ++i) {
    kanji129Utf8 += testsupport::Utf8(u8"草");
    kanji129 += "草";
  }
  struct Case {
    std::string commandLine;  // UTF-8, or raw bytes
    std::string freeStage;    // CP932
    std::string logged;       // the name in the failure line (CP932), "" for none
  };
  const Case cases[] = {
      {"", "ini.stg4", ""},  // nothing given: System.ini's stage stays
      {"data\\stg4\\a.stg4", "data\\stg4\\a.stg4", ""},
      {testsupport::Utf8(u8"data\\stg4\\草原.stg4_000"), "data\\stg4\\草原.stg4_000", ""},
      {testsupport::Utf8(u8"ソ表.stg4"), "ソ表.stg4", ""},  // second bytes that are backslashes stay characters
      {"\x91\x90\x8C\xB4.stg4", "草原.stg4", ""},           // a raw Shift-JIS name on disk, as a shell passes it
      {testsupport::Utf8(u8"\"草原.stg4\""), "草原.stg4", ""},  // one pair of quotes taken off
      {"\"\"x\"\"", "\"x\"", ""},
      {std::string(259, 'a'), std::string(259, 'a'), ""},
      {kanji129Utf8 + "a", kanji129 + "a", ""},  // the limit counts the game's bytes
      {std::string(260, 'a'), "", std::string(260, 'a')},
      {kanji129Utf8 + "ab", "", kanji129 + "ab"},
      {testsupport::Utf8(u8"data\\stg4\\😀.stg4"), "", "data\\stg4\\?.stg4"},  // no CP932 form
      {testsupport::Utf8(u8"é.stg4"), "", "?.stg4"},
      {testsupport::Utf8(u8"a¥b.stg4"), "", "a\\b.stg4"},  // its CP932 form would be a path separator
      {"\xFF\xFE.stg4", "", "??.stg4"},                     // neither UTF-8 nor Shift-JIS
  };
  for (const Case& c : cases) {
    SystemIni.FreeStage = "ini.stg4";
    folder.Write("Report_Game.txt", "");
    StartupContext context{c.commandLine, 1};
    EXPECT_TRUE(startup::CommandLineStage(context));
    EXPECT_EQ(SystemIni.FreeStage, c.freeStage) << c.commandLine;
    const std::string log = folder.Read("Report_Game.txt");
    if (c.logged.empty()) {
      EXPECT_EQ(log, "") << c.commandLine;
    } else {
      EXPECT_EQ(log, "「" + c.logged + "」の読み込みに失敗しました！\n") << c.commandLine;
    }
  }
  SystemIni.FreeStage.clear();
  LogInit("/dev/null");
}

// The sample game, made once; every test runs the start-up in it with its own main window.
const fs::path& SampleGameFolder() {
  static TempFolder folder;
  static const bool made = [] {
    const sample::MakeResult result = sample::MakeSampleGame(folder.path());
    EXPECT_TRUE(result.ok) << result.error;
    return result.ok;
  }();
  (void)made;
  return folder.path();
}

class StartupRunTest : public testing::Test {
 protected:
  void SetUp() override {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) savedRuntime_ = runtime;
    setenv("XDG_RUNTIME_DIR", runtime_.path().c_str(), 1);
    previous_ = fs::current_path();
    fs::current_path(SampleGameFolder());
    platform::GameFolder().Forget();
    systemIni_ = testsupport::ReadFileBytes("System.ini");
    ASSERT_TRUE(LogInit((log_.path() / "Report_Game.txt").string()));
    SetCloseRequestSink([this] { ++closeRequests_; });
    platform::MessageQueue& queue = platform::MainQueue();
    queue.Reopen();
    queue.BindToCurrentThread();
    queue.SetHandler(MainWndProc);
    ASSERT_TRUE(MainWindow.Create());
    projectState_.emplace();
    ClearProjectState();
  }
  void TearDown() override {
    UnInitGame();
    projectState_.reset();
    MainWindow.Destroy();
    platform::MainQueue().SetHandler(nullptr);
    platform::MainQueue().Reopen();
    SetCloseRequestSink(nullptr);
    LogInit("/dev/null");
    std::ofstream(SampleGameFolder() / "System.ini", std::ios::binary) << systemIni_;
    SystemIni = cSystemIni();
    fs::current_path(previous_);
    platform::GameFolder().Forget();
    if (savedRuntime_) {
      setenv("XDG_RUNTIME_DIR", savedRuntime_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    EXPECT_EQ(closeRequests_, 0) << log_.Read("Report_Game.txt");
  }

  // What the start-up fills from the project, as a fresh process has it: whatever the maker or
  // an earlier test left cannot stand in for a step that does not fill it.
  static void ClearProjectState() {
    Database = cDatabase();
    ProjectDataContext() = DataReadContext();
    CommonPalette = cCommonPalette();
    SystemData = cSystemData();
    CurrentVersion = 0;
    StripCRFlag = 0;
  }

  // A first start, which makes the data folder from the default one, and the bytes of its
  // System.dat, for a test that writes its own and puts these back with PutBackSystemDat.
  static std::string FirstStartSystemDat() {
    EXPECT_TRUE(InitGame("", 1));
    UnInitGame();
    return testsupport::ReadFileBytes("data/System.dat");
  }
  static void PutBackSystemDat(const std::string& bytes) {
    std::ofstream("data/System.dat", std::ios::binary) << bytes;
    platform::GameFolder().Forget();
  }
  // `system` written as the project's System.dat, read by the next start afresh.
  static void WriteSystemDat(cSystemData& system) {
    ASSERT_EQ(system.Save("data\\System.dat"), 1);
    platform::GameFolder().Forget();
    ClearProjectState();
  }

  static void ExpectNothingLeftUp() {
    EXPECT_EQ(lpDTCon, nullptr);
    EXPECT_EQ(DDCtx, nullptr);
    EXPECT_EQ(DDInitialised, 0) << "a scene asking afterwards would draw into released surfaces";
    EXPECT_FALSE(DrawingLink().PacesFrames()) << "the drawing link outlived the library";
    for (int id = 0; id < kSceneCount; ++id) EXPECT_EQ(SceneMgr.Scene(id), nullptr) << id;
    EXPECT_FALSE(DS_Initialised());
    EXPECT_FALSE(MusicThreadRunning());
    EXPECT_FALSE(MusicMgr.Initialised());
  }

  TempFolder runtime_;
  TempFolder log_;
  fs::path previous_;
  std::string systemIni_;
  std::optional<std::string> savedRuntime_;
  int closeRequests_ = 0;
  std::optional<testsupport::ScopedProjectState> projectState_;
};

TEST_F(StartupRunTest, AStartUpStoppedAfterAnyStepShutsDownCleanly) {
  for (std::size_t count = 0; count <= StartupSteps().size(); ++count) {
    StartupContext context{"", 1};
    EXPECT_TRUE(RunStartupSteps(context, count)) << count;
    UnInitGame();
    ExpectNothingLeftUp();
    UnInitGame();  // and a second shut-down finds nothing to do
  }
}

// A window manager shows the window from the first question on: the program's name names it
// until the project's title is read, the project's title from then on.
TEST_F(StartupRunTest, TheWindowIsNamedForTheProgramUntilTheProjectsTitleIsRead) {
  const auto title = [] {
    const std::optional<platform::RegisteredWindow> window = platform::FindRegisteredWindow("Kestrel4");
    return window ? window->title : std::string("(none)");
  };
  EXPECT_EQ(title(), "Kestrel");
  std::size_t systemData = 0;
  while (std::string(StartupSteps()[systemData].name) != "system data") ++systemData;
  StartupContext context{"", 1};
  ASSERT_TRUE(RunStartupSteps(context, systemData));
  EXPECT_EQ(title(), "Kestrel");
  UnInitGame();
  ASSERT_TRUE(RunStartupSteps(context, systemData + 1));
  EXPECT_EQ(title(), "Kestrel Quest");
}

TEST_F(StartupRunTest, TheWholeStartUpBringsTheSampleGameUpWithDirect3D) {
  // A DirectDraw start earlier in the process sets the flag: it must be found as left.
  SceneMgr.NoFlip = 0;
  ASSERT_TRUE(InitGame("", 1));
  EXPECT_EQ(MainHwnd.load(), MainWindow.Handle());
  const std::optional<platform::RegisteredWindow> window = platform::FindRegisteredWindow("Kestrel4");
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->title, "Kestrel Quest");
  ASSERT_NE(lpDTCon, nullptr);
  EXPECT_EQ(lpDTCon->strFatalTexture.rfind("テクスチャの作成に失敗しました！\n", 0), 0u);
  // A sheet, its mirrored row and the system-memory copies share one texture.
  EXPECT_EQ(SurfaceRecords[3].lpAliasSrc, &SurfaceRecords[2]);
  EXPECT_EQ(SurfaceRecords[23].lpAliasSrc, &SurfaceRecords[4]);
  EXPECT_EQ(SurfaceRecords[68].lpAliasSrc, &SurfaceRecords[67]);
  EXPECT_EQ(SceneMgr.NoFlip, 0) << "a Direct3D start leaves the DirectDraw flag alone";
  EXPECT_TRUE(DrawingLink().PacesFrames());
  EXPECT_EQ(SceneMgr.FrameRate, 60);
  // Every system and project sound loaded, and the music manager started on its thread.
  EXPECT_EQ(SoundSlots.size(), Database.Sounds.size() + 16);
  for (int i = 0; i < static_cast<int>(SoundSlots.size()); ++i) EXPECT_EQ(SoundSlots[i].count, 1) << i;
  EXPECT_STREQ(SoundSlots[17].name, Database.Sounds[1].strFile.c_str());
  WaitForMusicIdle();
  EXPECT_TRUE(MusicMgr.Initialised());
  UnInitGame();
  ExpectNothingLeftUp();
}

// What the unit fixtures build by hand is what the start-up builds: the read context counted
// from the database before any definition is read, with the test-play flags of the program and
// of System.dat; the record layout; the arrange limits; the effect tables; and the fonts with
// their message frame, glyph sheet and digit sheets.
TEST_F(StartupRunTest, TheStartUpBuildsTheProcessWideStateTheFixturesBuildByHand) {
  ASSERT_TRUE(InitGame("", 1));  // the data folder, made from the default one
  UnInitGame();
  const std::string systemDat = testsupport::ReadFileBytes("data/System.dat");
  struct Case {
    int fromEditor;
    int keepTestFlows;
  };
  for (const Case c : {Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE(testing::Message() << "editor " << c.fromEditor << ", keep " << c.keepTestFlows);
    cSystemData system = SystemData;
    system.bKeepTestFlows = c.keepTestFlows;
    ASSERT_EQ(system.Save("data\\System.dat"), 1);
    platform::GameFolder().Forget();
    ClearProjectState();
    FromEditor = c.fromEditor;
    const bool started = InitGame("", 1);
    FromEditor = 0;
    ASSERT_TRUE(started);

    DataReadContext counted;
    Database.FillReadContext(counted);
    const DataReadContext& context = ProjectDataContext();
    EXPECT_GT(counted.database.sounds, 0);
    EXPECT_GT(counted.SwordTypeCount(), 0);
    for (const auto& [name, got, want] : {std::tuple{"anime sets", context.database.animeSets, counted.database.animeSets},
                                          {"animes", context.database.animes, counted.database.animes},
                                          {"chara bitmaps", context.database.charaBitmaps, counted.database.charaBitmaps},
                                          {"effects", context.database.effects, counted.database.effects},
                                          {"chara effects", context.database.charaEffects, counted.database.charaEffects},
                                          {"screen effects", context.database.scrEffects, counted.database.scrEffects},
                                          {"pictures", context.database.pictures, counted.database.pictures},
                                          {"sounds", context.database.sounds, counted.database.sounds},
                                          {"music", context.database.bgms, counted.database.bgms}}) {
      EXPECT_EQ(got, want) << name;
    }
    EXPECT_EQ(context.swordPartDurations, counted.swordPartDurations);
    EXPECT_EQ(context.FromEditor, c.fromEditor);
    EXPECT_EQ(context.bKeepTestFlows, c.keepTestFlows);
    EXPECT_EQ(context.commonPalette.charas, &CommonPalette.Charas);

    EXPECT_EQ(CurrentVersion, kRecordVersion);
    EXPECT_EQ(StripCRFlag, 1);
    EXPECT_EQ(ArrangeLimits.size(), 40u);
    EXPECT_EQ(AnimeStepTables.size(), Database.Animes.size());
    EXPECT_EQ(EffectStepTables.size(), Database.Effects.size());
    EXPECT_EQ(CharaEffectsForward.size(), Database.CharaEffects.size());
    EXPECT_EQ(ScrEffectsForward.size(), Database.ScrEffects.size());

    for (int i = 0; i < kGameFontCount; ++i) {
      EXPECT_EQ(GameFonts[i].m_lpFrame, &SurfaceRecords[FontDesc[i].frameRow]) << i;
      EXPECT_EQ(GameFonts[i].m_lpPicture, &SurfaceRecords[FontDesc[i].sheetRow]) << i;
      EXPECT_EQ(NumberSheets[i].nWidth, 10 * FontDesc[i].charSpacing) << i;
    }
    UnInitGame();
  }
  std::ofstream("data/System.dat", std::ios::binary) << systemDat;
  platform::GameFolder().Forget();
}

// Option.dat as the options scene writes it: music off and effects at step 3 take effect at the
// start; a broken file is set aside and the defaults stand.
TEST_F(StartupRunTest, TheOptionsFileChoosesTheMusicAndTheEffectsVolume) {
  const fs::path options = SampleGameFolder() / "user_data" / "Option.dat";
  fs::create_directories(options.parent_path());
  std::ofstream(options, std::ios::binary)
      << testsupport::ByteBuilder().u32(750).fields(4).i32(0).i32(0).i32(3).i32(0).strings(1).str("abc").bytes();
  platform::GameFolder().Forget();
  ASSERT_TRUE(InitGame("", 1));
  EXPECT_EQ(OptionData.m_strFixedName, "abc");
  EXPECT_FALSE(MusicThreadRunning());
  ASSERT_FALSE(SoundSlots[1].buffers.empty());
  EXPECT_EQ(platform::SoundMixer::Volume(SoundSlots[1].buffers[0]), -1300);
  UnInitGame();

  std::ofstream(options, std::ios::binary) << "broken";
  platform::GameFolder().Forget();
  OptionData = cOptionData();
  ASSERT_TRUE(InitGame("", 1));
  EXPECT_EQ(OptionData.m_nSeVolume, 7);
  EXPECT_TRUE(fs::exists(options.string() + ".bad"));
  EXPECT_EQ(platform::SoundMixer::Volume(SoundSlots[1].buffers[0]), -150);
  UnInitGame();
  fs::remove(options.string() + ".bad");
  platform::GameFolder().Forget();
}

// System.dat's font face names the face of all three fonts, read afresh at every start: two
// starts with two faces each draw with their own.
TEST_F(StartupRunTest, TheProjectsFontFaceNamesEveryFont) {
  const std::string systemDat = FirstStartSystemDat();
  for (const int face : {2, 5}) {
    SCOPED_TRACE(face);
    cSystemData system = SystemData;
    system.nFontFace = face;
    WriteSystemDat(system);
    ASSERT_TRUE(InitGame("", 1));
    for (int i = 0; i < kGameFontCount; ++i) {
      EXPECT_STREQ(FontDesc[i].faceName, FontFaceName(face)) << i;
      ASSERT_NE(GameFonts[i].m_szFace, nullptr) << i;
      EXPECT_STREQ(GameFonts[i].m_szFace, FontFaceName(face)) << i;
    }
    UnInitGame();
  }
  PutBackSystemDat(systemDat);
}

// The menu screens' music numbers are read against the music list the start-up loaded before
// System.dat: a number past its end plays nothing, one inside it is kept.
TEST_F(StartupRunTest, SystemDatsMenuMusicPastTheLoadedMusicListPlaysNothing) {
  const std::string systemDat = FirstStartSystemDat();
  const int songs = static_cast<int>(Database.Bgms.size());
  ASSERT_GT(songs, 2);
  cSystemData system = SystemData;
  system.MenuMusic[0] = songs - 1;  // the list's last song
  system.MenuMusic[1] = songs;      // one past it
  system.MenuMusic[2] = songs + 40;
  // Written as a larger project would have it: the writer keeps what its own list holds.
  Database.Bgms.resize(static_cast<std::size_t>(songs + 50));
  WriteSystemDat(system);
  ASSERT_TRUE(InitGame("", 1));
  ASSERT_EQ(static_cast<int>(Database.Bgms.size()), songs);
  ASSERT_GE(SystemData.MenuMusic.size(), 3u);
  EXPECT_EQ(SystemData.MenuMusic[0], songs - 1);
  EXPECT_EQ(SystemData.MenuMusic[1], 0);
  EXPECT_EQ(SystemData.MenuMusic[2], 0);
  UnInitGame();
  PutBackSystemDat(systemDat);
}

// A project with a transparent colour of its own, started at 16 bits in either backend: that
// colour of a 24-bit bitmap is drawn as transparent, and its black as black.
TEST_F(StartupRunTest, AProjectsOwnTransparentColourKeysTheBitmapsOfASixteenBitStart) {
  ASSERT_TRUE(InitGame("", 1));  // the data folder, made from the default one
  UnInitGame();
  const std::string systemDat = testsupport::ReadFileBytes("data/System.dat");
  cSystemData fixed = SystemData;
  fixed.bFixedKeyColor = 1;
  fixed.cKeyRed = 0;
  fixed.cKeyGreen = 128;
  fixed.cKeyBlue = 128;
  ASSERT_EQ(fixed.Save("data\\System.dat"), 1);
  testsupport::BmpPicture picture{2, 1, 24, false, {}, {0x008080u, 0x000000u}};
  std::ofstream("bmp/KeyTest.bmp", std::ios::binary) << testsupport::MakeBmp(picture);
  platform::GameFolder().Forget();
  for (const char* ini : {"Direct3D=1\nWindowMode=0\nBpp=16\nExit\n", "Direct3D=0\nWindowMode=0\nBpp=16\nExit\n"}) {
    SCOPED_TRACE(ini);
    std::ofstream(SampleGameFolder() / "System.ini", std::ios::binary) << ini;
    ASSERT_TRUE(InitGame("", 1));
    ASSERT_EQ(DDBpp, 16);
    ASSERT_EQ(lpDTCon != nullptr, ini[9] == '1');
    DDSURFACEDATA sprite;
    ASSERT_EQ(DDCreateSurfaceFromFile(&sprite, "bmp\\KeyTest.bmp", 1, 16, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0, 0, 0, 0), 0);
    const auto pixel = [](int x) {
      cSurfaceLock lock(&SDBackBuffer);
      return lock.m_lpBits == nullptr ? 0xDEADu : reinterpret_cast<const WORD*>(lock.m_lpBits)[x];
    };
    DDFillRect(&SDBackBuffer, 0, 0, 2, 1, 1);
    const WORD background = pixel(0);
    ASSERT_NE(background, 0);
    DDBlt(&SDBackBuffer, 0, 0, 2, 1, &sprite, 0, 0, 1);
    EXPECT_EQ(pixel(0), background) << "the project's colour is transparent";
    EXPECT_EQ(pixel(1), 0) << "black is drawn";
    DDReleaseSurface(&sprite);
    UnInitGame();
    ExpectNothingLeftUp();
  }
  std::ofstream("data/System.dat", std::ios::binary) << systemDat;
  std::filesystem::remove("bmp/KeyTest.bmp");
  platform::GameFolder().Forget();
}

// A negative backend names neither and asks nothing: it starts DirectDraw, and every later
// choice between the two backends reads it so.
TEST_F(StartupRunTest, ANegativeBackendStartsDirectDrawThroughout) {
  std::ofstream(SampleGameFolder() / "System.ini", std::ios::binary) << "Direct3D=-1\nWindowMode=0\nExit\n";
  ASSERT_TRUE(InitGame("", 1));
  EXPECT_EQ(SystemIni.Direct3D, 0);
  EXPECT_EQ(DDBackend, 0);
  EXPECT_EQ(lpDTCon, nullptr);
  UnInitGame();
  ExpectNothingLeftUp();
}

// WindowMode=2 with Direct3D: a window the player can size, reopened at the size it was closed
// at (within the screen); the other modes keep the fixed 640 x 480 window.
TEST_F(StartupRunTest, ASizableWindowReopensAtItsSavedSize) {
  const fs::path placement = SampleGameFolder() / "user_data" / "Window.dat";
  fs::create_directories(placement.parent_path());
  struct Case {
    const char* ini;
    int width, height;  // saved
    bool resizable;
    int openWidth, openHeight;
  };
  const Case cases[] = {
      {"Direct3D=1\nWindowMode=2\nExit\n", 960, 720, true, 960, 720},
      {"Direct3D=1\nWindowMode=2\nExit\n", 50, 20000, true, 100, 1080},
      {"Direct3D=1\nWindowMode=1\nExit\n", 960, 720, false, 640, 480},
      {"Direct3D=0\nWindowMode=2\nExit\n", 960, 720, false, 640, 480},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    std::ofstream(SampleGameFolder() / "System.ini", std::ios::binary) << c.ini;
    std::ofstream(placement, std::ios::binary) << testsupport::ByteBuilder().u32(750).fields(5).i32(10).i32(20)
        .i32(c.width).i32(c.height).i32(0).strings(0).bytes();
    platform::GameFolder().Forget();
    MainWindow.Destroy();
    ASSERT_TRUE(MainWindow.Create());
    ASSERT_TRUE(InitGame("", 1));
    const platform::WindowPlacement placed = MainWindow.Window().Placement();
    EXPECT_EQ(MainWindow.Window().Resizable(), c.resizable);
    EXPECT_EQ(placed.clientWidth, c.openWidth);
    EXPECT_EQ(placed.clientHeight, c.openHeight);
    EXPECT_EQ(placed.x, 10);
    UnInitGame();
  }
  fs::remove(placement);
  platform::GameFolder().Forget();
}

// What a save cut short by a crash left is gone after the next start; a temporary file of a
// process still running is its own. An Option.dat with a surplus field is set aside, without a
// close.
TEST_F(StartupRunTest, TheStartRemovesLeftoverSaveTemporariesAndSetsDamagedOptionsAside) {
  const fs::path story = SampleGameFolder() / "user_data" / "story";
  fs::create_directories(story);
  // Beyond the largest process id the system hands out: that writer is surely gone.
  const fs::path leftover = story / "Story01.dat.tmp4194399_0_123";
  const fs::path running = story / ("Story02.dat.tmp" + std::to_string(getppid()) + "_3_9");
  const fs::path lookalike = story / "notes.tmp.txt";
  for (const fs::path& file : {leftover, running, lookalike}) std::ofstream(file, std::ios::binary) << "partial";
  const fs::path options = SampleGameFolder() / "user_data" / "Option.dat";
  std::ofstream(options, std::ios::binary)
      << testsupport::ByteBuilder().u32(750).fields(5).i32(0).i32(0).i32(3).i32(0).i32(1).strings(1).str("abc").bytes();
  platform::GameFolder().Forget();
  OptionData = cOptionData();
  ASSERT_TRUE(InitGame("", 1));
  EXPECT_FALSE(fs::exists(leftover));
  EXPECT_TRUE(fs::exists(running));
  EXPECT_TRUE(fs::exists(lookalike));
  EXPECT_EQ(OptionData.m_nSeVolume, 7);
  EXPECT_TRUE(fs::exists(options.string() + ".bad"));
  UnInitGame();
  for (const fs::path& file : {running, lookalike, fs::path(options.string() + ".bad")}) fs::remove(file);
  platform::GameFolder().Forget();
}

TEST_F(StartupRunTest, ADirectDrawStartInAWindowCopiesItsFrames) {
  std::ofstream(SampleGameFolder() / "System.ini", std::ios::binary) << "Direct3D=0\nWindowMode=1\nExit\n";
  SceneMgr.NoFlip = 0;
  ASSERT_TRUE(InitGame("", 1));
  EXPECT_EQ(lpDTCon, nullptr);
  EXPECT_NE(DDCtx, nullptr);
  EXPECT_EQ(SceneMgr.NoFlip, 1);
  UnInitGame();
  ExpectNothingLeftUp();
}

// The fonts take their colours from the palette in every mode: a hi-colour DirectDraw start
// loads it too, so the read-out shows in the text colour (white) over its box.
TEST_F(StartupRunTest, TheFrameRateReadOutShowsInTheFontColourInEveryBackend) {
  for (const char* ini : {"Direct3D=1\nWindowMode=1\nBpp=32\nD3D_FontCache=1\nExit\n",
                          "Direct3D=0\nWindowMode=1\nBpp=32\nDD_FontCache=1\nExit\n",
                          "Direct3D=0\nWindowMode=1\nBpp=32\nDD_FontCache=0\nExit\n"}) {
    SCOPED_TRACE(ini);
    std::ofstream(SampleGameFolder() / "System.ini", std::ios::binary) << ini;
    ASSERT_TRUE(InitGame("", 1));
    if (DDCtx != nullptr) {
      EXPECT_EQ(DDTransmitKey, 0xFF00FFu) << "the palette's transparent magenta";
    }
    EXPECT_EQ(GameFonts[1].m_dwColor & 0xFFFFFF, 0xFFFFFFu);
    DrawingLink().DrawFpsText("FPS60(16)", FpsLayout(1));
    int white = 0;
    {
      cSurfaceLock lock(&SDBackBuffer);
      ASSERT_NE(lock.m_lpBits, nullptr);
      for (int y = 463; y < 479; ++y) {
        for (int x = 495; x < 639; ++x) {
          white += (reinterpret_cast<DWORD*>(lock.m_lpBits)[y * lock.m_nPitch + x] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0;
        }
      }
    }
    EXPECT_GT(white, 100);
    UnInitGame();
    ExpectNothingLeftUp();
  }
}

TEST_F(StartupRunTest, TheInputStepsSetTheRepeatMasksAndConfigurationAndConnectTheFrameStep) {
  const fs::path file = SampleGameFolder() / "user_data" / "KeyConfig.dat";
  fs::create_directories(file.parent_path());
  KeyConfig config;
  DefaultKeyConfig(&config);
  config.inUse = 1;
  config.bindings[0].code = 'J';  // left
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(&config), sizeof config);
  platform::GameFolder().Forget();
  PlayerInputs[0] = cInput();
  ASSERT_TRUE(InitGame("", 1));
  EXPECT_EQ(PlayerInputs[0].m_nRepeatDelay, 18u);
  EXPECT_EQ(PlayerInputs[0].m_nRepeatInterval, 6u);
  EXPECT_EQ(PlayerInputs[0].m_wJoyButtonMask[7], 128);
  EXPECT_EQ(PlayerKeyConfig.inUse, 1);
  EXPECT_EQ(log_.Read("Report_Game.txt").find("KeyConfig.dat"), std::string::npos) << "a good file is not reported";
  platform::SetKeyDown('J', true);
  InputLink().UpdateInput();
  platform::ReleaseAllKeys();
  EXPECT_EQ(PlayerInputs[0].m_wDir, 1);
  UnInitGame();
  PlayerInputs[0].m_wDir = 0;
  InputLink().UpdateInput();  // the frame step's tie is gone with the shut-down
  EXPECT_EQ(PlayerInputs[0].m_wDir, 0);
  ExpectNothingLeftUp();

  // A file cut before the in-use flag, or none: the built-in map, one line each, and the file
  // kept. One cut after the flag's first byte plays its own keys, said in one line; a longer
  // file is read for its first 108 bytes, unreported.
  struct Case {
    std::optional<std::string> bytes;
    const char* line;  // nullptr: no line
    bool own;          // the file's own keys play
  };
  const std::string whole(reinterpret_cast<const char*>(&config), sizeof config);
  const Case cases[] = {
      {whole.substr(0, 104), "user_data\\KeyConfig.dat: 104 bytes where a key configuration has 108; the built-in", false},
      {whole.substr(0, 107), "user_data\\KeyConfig.dat: 107 bytes where a key configuration has 108; read as far", true},
      {whole + "x", nullptr, true},
      {whole + std::string(400, '\xff'), nullptr, true},
      {std::nullopt, "user_data\\KeyConfig.dat: none to read", false}};
  for (const Case& c : cases) {
    const std::string name = c.line != nullptr ? c.line : std::to_string(c.bytes->size()) + " bytes";
    fs::remove(file);
    if (c.bytes) std::ofstream(file, std::ios::binary) << *c.bytes;
    platform::GameFolder().Forget();
    ASSERT_TRUE(LogInit((log_.path() / "Report_Game.txt").string()));
    PlayerKeyConfig = KeyConfig{};
    ASSERT_TRUE(InitGame("", 1));
    EXPECT_EQ(PlayerKeyConfig.inUse, c.own ? 1 : 0) << name;
    EXPECT_EQ(PlayerKeyConfig.bindings[0].code, c.own ? 'J' : 37) << name;
    const std::string log = log_.Read("Report_Game.txt");
    if (c.line == nullptr) {
      EXPECT_EQ(log.find("KeyConfig.dat"), std::string::npos) << log;
    } else {
      const std::size_t at = log.find(c.line);
      EXPECT_NE(at, std::string::npos) << log;
      EXPECT_EQ(log.find("KeyConfig.dat", at + std::strlen(c.line)), std::string::npos) << "one line";
    }
    if (c.bytes) {
      EXPECT_EQ(testsupport::ReadFileBytes(file), *c.bytes);
    }
    UnInitGame();
  }
  fs::remove(file);
  platform::GameFolder().Forget();
  PlayerKeyConfig = KeyConfig{};
}

// A System.ini read whole sets what it names; one that ends before its Exit line is reported
// and leaves every setting at the project's default, those read before the end included.
TEST_F(StartupRunTest, ASystemIniThatEndsBeforeItsExitLineKeepsNoneOfItsValues) {
  std::size_t iniStep = 0;
  while (std::string(StartupSteps()[iniStep].name) != "System.ini") ++iniStep;
  const std::string lines = "Bpp=24\nVSync=7\nShowFps=5\nFreeStage=data\\stg4\\x.stg4\n";
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole ? "read whole" : "ending early");
    std::ofstream("System.ini", std::ios::binary) << lines + (whole ? "Exit\n" : "");
    platform::GameFolder().Forget();
    ASSERT_TRUE(LogInit((log_.path() / "Report_Game.txt").string()));
    StartupContext context{"", 1};
    ASSERT_TRUE(RunStartupSteps(context, iniStep + 1));
    cSystemIni expected;
    SetSystemIniDefaults(expected, SystemIniKeyRows(SystemData.IniKeys));
    if (whole) {
      expected.Bpp = 24;
      expected.VSync = 7;
      expected.ShowFps = 5;
      expected.FreeStage = "data\\stg4\\x.stg4";
    }
    EXPECT_EQ(SystemIni, expected);
    const std::string log = log_.Read("Report_Game.txt");
    EXPECT_EQ(log.find("System.ini の読み込みに失敗しました！\n") != std::string::npos, !whole) << log;
    UnInitGame();
  }
}

}  // namespace
