#pragma once
// What a frame loop drives besides the engine's own state: a window and its renderer, the audio
// output and the event source. The engine knows only this interface; the SDL window backend
// (platform/engine/window) implements it, and without one the engine is headless.
//
// One real-time frame (Engine::RunRealtime with a backend):
//   PollEvents   platform events become engine input (Input, Device, Quit, pause); the input
//                queued here is applied at the start of the Step that follows, so events polled
//                in a frame reach the UI in that frame
//   Step(dt)     the engine's frame, ending with the layout (beforeRender)
//   BeginFrame   the backend clears its target
//   Draw         it draws the canvases and plays the audio sources from the engine's state
//   Present      it shows the frame (waiting for the screen's refresh when vsync is on)
// The engine's state is the backend's only input: client code never calls the platform.
namespace engine {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    virtual void PollEvents(Engine& engine) = 0;
    virtual void BeginFrame(Engine& engine) = 0;
    virtual void Draw(Engine& engine) = 0;
    virtual void Present(Engine& engine) = 0;
    // True when Present waits for the screen (vsync): the loop then does not sleep to pace frames.
    virtual bool PacesFrames() const { return false; }
};

}  // namespace engine
