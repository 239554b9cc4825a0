#pragma once
// Installs the title scene's sequence (GameSettingInitialize at creation, GameStartProcess at the
// start) into TitleSceneController::Sequence.
void InstallTitleSequence();
