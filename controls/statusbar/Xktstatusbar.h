#pragma once

// TXKTStatusBar: a bevelled bar along the bottom of its parent that shows
// one simple text or a row of panels (a text with its own bevel, font and 3D
// effect, an owner-drawn area, or a container for other controls), and its
// own size grip. In the old style only the bevel, the grip and the simple
// text show.

#include "persistence/Collection.h"
#include "draw/Xkt3dcaption.h"
#include "parts/Xktbevel.h"
#include "panels/Xktcustompanel.h"
#include "statusbar/Xktcustomstatusbar.h"
#include "common/Xktgraph.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TXKTStatusBar;
class TXKTStatusPanel;

enum class TXKTStatusPanelStyle : std::uint8_t { spText, spOwnerDraw, spPanel };

// The container of an spPanel item. Read from a form file, it becomes the
// container of its bar's item with the same BarPanelId.
class TXKTStatusCustomPanel : public TXKTCustomPanel {
    CLASSLIB_CLASS_PUBLISHED(TXKTStatusCustomPanel, TXKTCustomPanel)
public:
    using TXKTCustomPanel::TXKTCustomPanel;

    std::int32_t BarPanelId() const { return barPanelId_; }
    void SetBarPanelId(std::int32_t value) { barPanelId_ = value; }
    void DefineProperties(TFiler& filer) override;

protected:
    void Loaded() override;

private:
    std::int32_t barPanelId_ = 0;
};

class TXKTStatusPanel : public TCollectionItem {
    CLASSLIB_CLASS_PUBLISHED(TXKTStatusPanel, TCollectionItem)
public:
    TXKTStatusPanel();
    ~TXKTStatusPanel() override;

    TXKTAlignment Alignment() const { return alignment_; }
    void SetAlignment(TXKTAlignment value);
    TXKTBevel& Bevel() { return *bevel_; }
    TXKTBevel* BevelObject() const { return bevel_.get(); }
    void SetBevel(const TXKTBevel& value);
    TXKTStatusPanelStyle Style() const { return style_; }
    // Leaving spPanel frees the container (and the controls on it);
    // entering it makes one, hidden until painted.
    void SetStyle(TXKTStatusPanelStyle value);
    const std::string& Text() const { return text_; }
    void SetText(const std::string& value);
    std::int32_t Size() const { return size_; }
    void SetSize(std::int32_t value);
    std::int32_t Left() const { return left_; }
    void SetLeft(std::int32_t value);
    TFont& Font() { return *font_; }
    TFont* FontObject() const { return font_.get(); }
    void SetFont(const TFont& value);
    TXKT3DCaption& Font3D() { return *font3D_; }
    TXKT3DCaption* Font3DObject() const { return font3D_.get(); }
    void SetFont3D(const TXKT3DCaption& value);
    TXKTStatusCustomPanel* CustomPanel() const { return panel_; }
    std::int32_t BarPanelId() const { return barPanelId_; }
    void SetBarPanelId(std::int32_t value) { barPanelId_ = value; }

    void Assign(const TPersistent* source) override;
    void DefineProperties(TFiler& filer) override;

private:
    friend class TXKTStatusBar;
    friend class TXKTStatusCustomPanel;
    TXKTStatusBar* Bar() const;

    TXKTAlignment alignment_ = TXKTAlignment::agTopLeft;
    std::unique_ptr<TXKTBevel> bevel_;
    TXKTStatusPanelStyle style_ = TXKTStatusPanelStyle::spText;
    std::string text_;
    std::int32_t size_ = 50;
    std::int32_t left_ = 3;
    std::unique_ptr<TFont> font_;
    std::unique_ptr<TXKT3DCaption> font3D_;
    TXKTStatusCustomPanel* panel_ = nullptr; // owned as a component by the bar's owner
    std::int32_t barPanelId_ = 0;
};

class TXKTStatusPanels : public TOwnedCollection {
    CLASSLIB_CLASS(TXKTStatusPanels, TOwnedCollection)
public:
    explicit TXKTStatusPanels(TXKTStatusBar& bar);

    TXKTStatusPanel& Add() { return static_cast<TXKTStatusPanel&>(TCollection::Add()); }
    TXKTStatusPanel& Items(int index) const { return ItemAs<TXKTStatusPanel>(index); }
    TXKTStatusBar& Bar() const { return bar_; }

protected:
    // One item: that panel repaints; all: the bar does.
    void Update(TCollectionItem* item) override;

private:
    TXKTStatusBar& bar_;
};

// The window is a subclassed common-control status bar, for its grip sizing.
class TXKTStatusBar : public TXKTCustomStatusBar {
    CLASSLIB_CLASS_PUBLISHED(TXKTStatusBar, TXKTCustomStatusBar)
public:
    using PanelClickEvent = std::function<void(TXKTStatusBar& sender, int nr)>;
    using OwnerDrawPanelEvent =
        std::function<void(TXKTStatusBar& sender, int nr, const RECT& rect, TCanvas& canvas)>;

    // 19 high, aligned to the bottom, old style, with a size grip.
    TXKTStatusBar(TComponent* owner, TWinControl* parent, std::string name);
    ~TXKTStatusBar() override;

    PanelClickEvent OnPanelClick;
    OwnerDrawPanelEvent OnOwnerDrawPanel;

    TXKTStatusPanels& Panels() { return *panels_; }
    TXKTStatusPanels* PanelsObject() const { return panels_.get(); }
    void SetPanels(const TXKTStatusPanels& value) { panels_->Assign(&value); }
    bool SimplePanel() const { return simplePanel_; }
    void SetSimplePanel(bool value);
    const std::string& SimpleText() const { return simpleText_; }
    void SetSimpleText(const std::string& value);
    TXKTAlignment Alignment() const { return alignment_; }
    void SetAlignment(TXKTAlignment value);
    TXKT3DCaption& Font3D() { return *font3D_; }
    TXKT3DCaption* Font3DObject() const { return font3D_.get(); }
    void SetFont3D(const TXKT3DCaption& value) { font3D_->Assign(&value); }
    TXKTBevel* BevelObject() const { return const_cast<TXKTBevel*>(&Bevel()); }
    bool SizeGrip() const { return sizeGrip_; }
    void SetSizeGrip(bool value);
    bool OldStyle() const { return oldStyle_; }
    void SetOldStyle(bool value);
    bool AutoSizeLastPanel() const { return autoSizeLastPanel_; }
    void SetAutoSizeLastPanel(bool value);
    std::int32_t ControlGap() const { return controlGap_; }
    // The set's labels on the bar correct their bounds to the new gap.
    void SetControlGap(std::int32_t value);
    int GetControlGap() const override { return controlGap_; }
    bool ControlSupportsXP() const override { return true; }

    // Repaints one panel now (the whole bar for the last one).
    void UpdatePanel(int index);
    // Where the panels start, as of the last paint.
    const RECT& PanelStart() const { return panelStart_; }

protected:
    void Paint() override;
    // The grip style (or the top style without a grip) on the common control.
    void WindowStyles(DWORD& style, DWORD& exStyle) const override;
    void AlignControls(RECT space) override;
    void Notification(TComponent& component, TOperation operation) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    friend class TXKTStatusPanel;

    // Re-lays out and repaints after a setting changed.
    void Relayout();
    void DrawSizeGrip(const RECT& area);
    bool OwnerMaximised() const;
    void PaintPanelContent(int index, const RECT& rect);
    void PanelStyleChanged(TXKTStatusPanel& panel);
    int FormatOf(TXKTAlignment alignment) const;

    std::unique_ptr<TXKTStatusPanels> panels_;
    std::unique_ptr<TXKT3DCaption> font3D_;
    bool simplePanel_ = false;
    std::string simpleText_;
    TXKTAlignment alignment_ = TXKTAlignment::agTopLeft;
    bool sizeGrip_ = true;
    bool oldStyle_ = true;
    bool autoSizeLastPanel_ = true;
    std::int32_t controlGap_ = 3;
    RECT panelStart_{};
};
