#pragma once
// Scenes by build index. A scene is built by code; loading one destroys every root object
// of the loaded scene except those kept with DontDestroyOnLoad, then builds the new one
// with activation deferred until the whole scene exists.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct SceneDefinition {
    std::string name;
    std::function<void()> build;
};

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    void GetRootGameObjects(std::vector<GameObject*>& out) const;

private:
    friend class World;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
};

// Completes at the end of the frame after the one it was started in.
struct AsyncOperation {
    bool isDone = false;
    float progress = 0;
};
using AsyncOperationHandle = std::shared_ptr<const AsyncOperation>;

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneDefinition> scenes);
    static int sceneCountInBuildSettings();
    // Takes effect at the end of the current frame.
    static void LoadScene(int buildIndex);
    static AsyncOperationHandle LoadSceneAsync(int buildIndex);
    static Scene& GetActiveScene();
};

// Keeps a root object alive across scene loads; does nothing for a nested object.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
