// The reporter's process services that need no system: up-time and text routines, the
// focused control's masking, the module's private options copy, the exception from outside.
#include "dispatch/ActiveXException.h"
#include "base/SharedOptions.h"
#include "base/TextRoutines.h"

#include <gtest/gtest.h>

using namespace crashreport;

// Zero days, hours and minutes are left out of the text, but the seconds are written even when
// they are 0. Part seconds are cut, not rounded (59.9 gives 59), and a negative time reads as
// zero.
TEST(QzServices, UpTimeText)
{
    constexpr double kSecond = 1.0 / 86400;
    struct Case {
        double days;
        const char* text;
    } cases[] = {
        {1 + 2.0 / 24 + 5 * kSecond, "1 day, 2 hours, 5 seconds"},
        {0, "0 second"},
        {1 * kSecond, "1 second"},
        {3 + 1.0 / 24 + 1.0 / 1440, "3 days, 1 hour, 1 minute, 0 second"},
        {59 * kSecond + 0.9 * kSecond, "59 seconds"},
        {12.0 / 24 + 30.0 / 1440 + 2 * kSecond, "12 hours, 30 minutes, 2 seconds"},
        {-1, "0 second"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UpTimeText(c.days), c.text) << c.days;
}

TEST(QzServices, TextRoutines)
{
    const std::string yes = "yes", no = "no";
    // Addresses are compared, not texts: the routine must hand back a reference to the chosen
    // argument, and a copy would fail here.
    EXPECT_EQ(&ChooseText(true, yes, no), &yes);
    EXPECT_EQ(&ChooseText(false, yes, no), &no);
    // The literal is split because "\x01c" would be read as the single character 0x1C. The run of
    // CR, LF and tab folds to one blank, and the trailing LF leaves one as well.
    EXPECT_EQ(FoldControlCharacters("a\r\n\tb\x01"
                                    "c\n"),
              "a b c ");
    EXPECT_EQ(FoldControlCharacters("plain"), "plain");
    EXPECT_EQ(PadText("ab", 5), "ab   ");
    // A text longer than the width is returned whole, never cut.
    EXPECT_EQ(PadText("abcdef", 3), "abcdef");
    // The plural starts at 2, so 1.99 still counts as singular.
    EXPECT_EQ(PluralSuffix(1.99), "");
    EXPECT_EQ(PluralSuffix(2), "s");
    EXPECT_EQ(PluralSuffix(0), "");
}

// Every edit control's text is masked, not only a password edit's.
TEST(QzServices, FocusedControlTextIsMaskedForEveryEditControl)
{
    struct Case {
        const char* className;
        const char* shown;
    } cases[] = {
        {"Edit", "******"},
        {"EDIT", "******"},
        {"TEdit", "******"},
        {"RichEdit20A", "******"},
        {"RICHEDIT50W", "******"},
        {"Button", "secret"},
        {"TMonitorMainForm", "secret"},
    };
    // The class names differ in case, prefix and suffix, so an exact comparison with "Edit" would
    // let a rich edit's text through.
    for (const auto& c : cases)
        EXPECT_EQ(MaskedControlText(c.className, "secret"), c.shown) << c.className;
    EXPECT_EQ(MaskedControlText("Edit", ""), "");
}

TEST(QzServices, SharedOptionsAreAPrivateCopyPerModule)
{
    TQzSharedOptions shared;
    TQuenzelModuleOptions stored("first.dll");
    stored.SetErrorsNumberToSave(7);
    stored.SetCustomizedTexts(mtCPU_Stack, "Pile");
    shared.StoreSharedData(stored, 0x10000000);

    // A module that never stored anything leaves the options as they are.
    TQuenzelModuleOptions other("second.dll");
    // A failed load must leave the target untouched; 32 is the value a new options object starts
    // with.
    EXPECT_FALSE(shared.LoadSharedData(other, 0x20000000));
    EXPECT_EQ(other.ErrorsNumberToSave, 32);

    TQuenzelModuleOptions loaded("first.dll");
    ASSERT_TRUE(shared.LoadSharedData(loaded, 0x10000000));
    EXPECT_EQ(loaded.ErrorsNumberToSave, 7);
    EXPECT_EQ(loaded.GetCustomizedTexts(mtCPU_Stack), "Pile");

    // A later store replaces the copy; the copy does not follow the stored object.
    stored.SetErrorsNumberToSave(9);
    TQuenzelModuleOptions again("first.dll");
    ASSERT_TRUE(shared.LoadSharedData(again, 0x10000000));
    EXPECT_EQ(again.ErrorsNumberToSave, 7);
    shared.StoreSharedData(stored, 0x10000000);
    ASSERT_TRUE(shared.LoadSharedData(again, 0x10000000));
    EXPECT_EQ(again.ErrorsNumberToSave, 9);

    // Release drops the copy kept under that handle, so the load after it fails just as for a
    // module that never stored.
    shared.Release(0x10000000);
    TQuenzelModuleOptions released("first.dll");
    EXPECT_FALSE(shared.LoadSharedData(released, 0x10000000));
    EXPECT_EQ(released.ErrorsNumberToSave, 32);
}

TEST(QzServices, TheReporterModulesOptionsPublishEveryChangeToItsCopy)
{
    TQzSharedOptions shared;
    TQzPublishedOptions own("control.dll", shared);
    // The handle is set before the first setter runs, because the copy is looked up under it
    // below.
    own.ModuleHandle = 0x10000000;
    own.SetSaveLogFile(false);
    TQuenzelModuleOptions report("control.dll");
    ASSERT_TRUE(shared.LoadSharedData(report, 0x10000000));
    EXPECT_FALSE(report.SaveLogFile);

    // Changes under a write hold are published once, when the hold ends and a setter runs.
    own.DisableSharedDataWrite();
    own.SetSaveLogFile(true);
    own.SetErrorsNumberToSave(5);
    ASSERT_TRUE(shared.LoadSharedData(report, 0x10000000));
    EXPECT_FALSE(report.SaveLogFile);
    own.EnableSharedDataWrite();
    // No setter follows the hold here; this explicit save publishes, and both held changes show in
    // the next load.
    own.SaveToSharedData();
    ASSERT_TRUE(shared.LoadSharedData(report, 0x10000000));
    EXPECT_TRUE(report.SaveLogFile);
    EXPECT_EQ(report.ErrorsNumberToSave, 5);
}

TEST(QzServices, ActiveXExceptionCarriesItsClassText)
{
    try {
        throw TActiveXException("EOleSysError", "Catastrophic failure");
    } catch (const Exception& error) {
        // ClassName names the thrown C++ class, while ClassText keeps the class name given to the
        // constructor. Catching by reference keeps the full object; the cast would throw
        // std::bad_cast on any other type.
        EXPECT_EQ(error.Message(), "Catastrophic failure");
        EXPECT_EQ(error.ClassName(), "TActiveXException");
        EXPECT_TRUE(error.InheritsFrom("Exception"));
        EXPECT_EQ(dynamic_cast<const TActiveXException&>(error).ClassText(), "EOleSysError");
    }
}
