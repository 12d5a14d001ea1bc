// The offset presets: the offsets screen (the offsets slot) made first, since the screens with
// an Offset button follow its choice as they are made; its editor, the Auto Calc screen and the
// formula editor.
#include "app/wiring.h"
#include "config/messages.h"
#include "config/screen_names.h"
#include "presets/frm_calc_entry.h"
#include "presets/frm_images.h"
#include "presets/frm_new_offsets.h"
#include "presets/frm_offsets_entry.h"
#include "presets/presets_state.h"
#include "vadadevoru/drive_link.h"

namespace tsst {

void wireOffsets(Station& s, StationApis& apis, const BuiltPtr& built) {
  auto presetsState = std::make_shared<presets::PresetsState>();
  apis.subsystems.push_back(presetsState);
  built->presetsState = presetsState.get();
  built->offsets = new presets::frmNewOffsets(s.parentForm(), s.services(),
                                              presets::frmNewOffsets::Calls{apis.shell}, *presetsState);
  apis.offsets.wire(*built->offsets);
}

void registerPresetScreens(StationOptions& options, StationApis& apis, const BuiltPtr& built) {
  // The offsets screen is also the offsets' interface: made by the wiring; its editor is made
  // with the table and handed to it.
  options.screens[screen::frmNewOffsets] = [built](Station&) -> ui::Screen* { return built->offsets; };
  options.screens[screen::frmOffsetsEntry] = [built](Station& s) -> ui::Screen* {
    auto* editor = new presets::frmOffsetsEntry(s.parentForm(), *built->offsets);
    built->offsets->setEditor(editor);
    return editor;
  };
  // The Auto Calc screen follows the drive's on-target reports, handed over with the lamp's text.
  options.screens[screen::frmImages] = [built, &apis](Station& s) -> ui::Screen* {
    auto* images = new presets::frmImages(
        s.parentForm(), s.services(),
        presets::frmImages::Calls{apis.shell, apis.drive, apis.offsets, apis.printing,
                                  [&s] { s.runs().CancelAllRuns(); }},
        s.notices(), s.shellState().positionTexts(), *built->presetsState);
    QObject::connect(&s.drive(), &DriveLink::onTargetChanged, images, [images, &s](bool on) {
      images->FollowOnTarget(on, OnTargetLampCaption(on, s.shellState().english().get(), false));
    });
    images->setEditor([&s] {
      if (auto* editor = s.screens().get<presets::frmCalcEntry>(screen::frmCalcEntry)) editor->Display();
    });
    return images;
  };
  // The formula editor, opened by the Auto Calc screen in define mode; made before it in the
  // table, it finds it by name.
  options.screens[screen::frmCalcEntry] = [](Station& s) -> ui::Screen* {
    return new presets::frmCalcEntry(s.parentForm(), s.services(), [&s] {
      return s.screens().get<presets::frmImages>(screen::frmImages);
    });
  };
}

}  // namespace tsst
