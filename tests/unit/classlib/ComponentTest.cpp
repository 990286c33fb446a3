#include "persistence/Component.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records what it hears in a log shared by the components of one test.
class Probe : public TComponent {
public:
    Probe(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner, std::move(name)), log_(log)
    {
    }
    ~Probe() override { Destroyed = true; }

    // A setter that behaves differently while loading, as many do.
    void SetValue(int value)
    {
        log_.push_back(Name() + (Loading() ? ".set(loading)" : ".set"));
        Value = value;
    }

    int Value = 0;
    bool Destroyed = false;

protected:
    void Notification(TComponent& component, TOperation operation) override
    {
        log_.push_back(Name() + (operation == TOperation::opInsert ? " +" : " -") + component.Name());
        TComponent::Notification(component, operation);
    }
    void Loaded() override
    {
        std::string seen = Name() + ".Loaded";
        for (const auto& owned : Components())
            seen += owned->Loading() ? " " + owned->Name() + "(loading)" : "";
        log_.push_back(seen);
    }

private:
    std::vector<std::string>& log_;
};

TEST(Components, FreeNotificationTellsEachSideOfTheOthersDestruction)
{
    for (const bool watcherGoesFirst : {false, true}) {
        std::vector<std::string> log;
        auto owner1 = std::make_unique<Probe>(nullptr, "Form1", log);
        auto owner2 = std::make_unique<Probe>(nullptr, "Form2", log);
        Probe& menu = TComponent::Create<Probe>(*owner1, "Menu", log);
        Probe& button = TComponent::Create<Probe>(*owner2, "Button", log);
        button.FreeNotification(menu);
        log.clear();
        if (watcherGoesFirst)
            owner2->DestroyComponent(button);
        else
            owner1->DestroyComponent(menu);
        const std::vector<std::string> expected =
            watcherGoesFirst ? std::vector<std::string>{"Form2 -Button", "Menu -Button"}
                             : std::vector<std::string>{"Form1 -Menu", "Button -Menu"};
        EXPECT_EQ(log, expected);
        log.clear();
        owner1.reset();
        owner2.reset();
        EXPECT_TRUE(log.empty()) << "the survivor no longer holds the link";
    }
}

TEST(Components, RemovedFreeNotificationIsNotSent)
{
    std::vector<std::string> log;
    Probe menu(nullptr, "Menu", log);
    {
        Probe button(nullptr, "Button", log);
        button.FreeNotification(menu);
        button.FreeNotification(menu);
        menu.RemoveFreeNotification(button);
    }
    EXPECT_TRUE(log.empty());
}

TEST(Components, AnOwnerAndItsComponentsHearOfInsertionAndRemoval)
{
    std::vector<std::string> log;
    Probe form(nullptr, "Form", log);
    TComponent::Create<Probe>(form, "Label", log);
    Probe& timer = TComponent::Create<Probe>(form, "Timer", log);
    EXPECT_EQ(log, (std::vector<std::string>{"Form +Label", "Label +Label", "Form +Timer", "Label +Timer",
                                             "Timer +Timer"}));
    log.clear();
    std::unique_ptr<TComponent> removed = form.RemoveComponent(timer);
    EXPECT_EQ(removed.get(), &timer);
    EXPECT_EQ(timer.Owner(), nullptr);
    EXPECT_EQ(form.FindComponent("timer"), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"Form -Timer", "Label -Timer"}));
    EXPECT_FALSE(form.Designing());
}

TEST(Components, LoadingAppliesPropertiesWithTheFlagSetThenCallsLoadedOwnerFirst)
{
    std::vector<std::string> log;
    Probe form(nullptr, "Form", log);
    Probe& panel = TComponent::Create<Probe>(form, "Panel", log);
    Probe& edit = TComponent::Create<Probe>(panel, "Edit", log);
    log.clear();
    form.Load([&] {
        form.SetValue(1);
        edit.SetValue(2);
        Probe& late = TComponent::Create<Probe>(panel, "Late", log);
        late.SetValue(3);
        panel.SetValue(4);
    });
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Form.set(loading)", "Edit.set(loading)", "Panel +Late", "Edit +Late", "Late +Late",
                       "Late.set(loading)", "Panel.set(loading)", "Form.Loaded Panel(loading)",
                       "Panel.Loaded Edit(loading) Late(loading)", "Edit.Loaded", "Late.Loaded"}));
    for (const TComponent* c :
         {static_cast<TComponent*>(&form), static_cast<TComponent*>(&panel), static_cast<TComponent*>(&edit)})
        EXPECT_EQ(c->ComponentState(), 0u) << c->Name();
    log.clear();
    edit.SetValue(5);
    EXPECT_EQ(log, (std::vector<std::string>{"Edit.set"}));
}

TEST(Components, ALoadThatFailsClearsTheFlagsWithoutLoaded)
{
    std::vector<std::string> log;
    Probe form(nullptr, "Form", log);
    Probe& edit = TComponent::Create<Probe>(form, "Edit", log);
    log.clear();
    EXPECT_THROW(form.Load([&] {
        edit.SetValue(1);
        throw std::runtime_error("bad value");
    }),
                 std::runtime_error);
    EXPECT_FALSE(form.Loading());
    EXPECT_FALSE(edit.Loading());
    EXPECT_EQ(log, (std::vector<std::string>{"Edit.set(loading)"}));

    log.clear();
    form.Load([&] { edit.Load([&] { edit.SetValue(2); }); });
    EXPECT_EQ(log,
              (std::vector<std::string>{"Edit.set(loading)", "Form.Loaded Edit(loading)", "Edit.Loaded"}))
        << "a nested load leaves Loaded to the outer one";
}

} // namespace

namespace {

// Whether it was designing while its own constructor ran.
class DesignProbe : public TComponent {
public:
    explicit DesignProbe(TComponent* owner, std::string name = {})
        : TComponent(owner, std::move(name)), DesigningAtConstruction(Designing())
    {
    }
    const bool DesigningAtConstruction;
};

} // namespace

TEST(Components, DesignModeCoversTheTreeAndWhatIsMadeInIt)
{
    TComponent root(nullptr, "Root");
    auto& child = TComponent::Create<DesignProbe>(root, "Child");
    auto& grandChild = TComponent::Create<DesignProbe>(child, "GrandChild");
    EXPECT_FALSE(child.DesigningAtConstruction);
    root.SetDesigning(true);
    EXPECT_TRUE(root.Designing());
    EXPECT_TRUE(child.Designing());
    EXPECT_TRUE(grandChild.Designing());

    auto& made = TComponent::Create<DesignProbe>(child, "Made");
    EXPECT_TRUE(made.DesigningAtConstruction);
    // One made elsewhere designs once it joins the tree.
    auto loose = std::make_unique<DesignProbe>(nullptr, "Loose");
    EXPECT_FALSE(loose->Designing());
    DesignProbe& joined = *loose;
    grandChild.InsertComponent(std::move(loose));
    EXPECT_TRUE(joined.Designing());

    child.SetDesigning(false);
    EXPECT_TRUE(root.Designing());
    EXPECT_FALSE(child.Designing());
    EXPECT_FALSE(joined.Designing());
    EXPECT_FALSE(made.Designing());
}
