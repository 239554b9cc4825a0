#pragma once
// Registration of what this folder owns: the prefabs "Prefabs/System/SuperObject" (the service
// root) and "Prefabs/System/TransparentLoading" (the input blocker). The app's start-up calls it
// before the first scene loads; tests call it too.
void RegisterRakmoorsCore();
