/*
 * Opens a window with its own OpenGL 3.3 core context and draws a checkerboard quad in it, one
 * blocking frame per call. OpenFloorFrame runs open, which makes the window, then the context,
 * then the GL objects through build; draw only binds what build left behind. Both draw and the
 * destructor go through Current, because GL calls act on whichever context is current and the
 * caller may have its own. When open fails part way, the destructor cleans up what was made.
 */
#include "platform/gfx/gl/gl_floor_frame.h"

// Must come before the GL headers, which declare functions such as glCreateShader only when it is
// set.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <vector>

namespace plat::gfx {
namespace {

// The corners are already in clip space, so no matrix is needed. Texture coordinates follow from
// them: the corner (-1, 1) samples at (0, 1).
const char* const kFloorVertex =
    "#version 330\n"
    "layout(location = 0) in vec2 aPos;\n"
    "out vec2 vUv;\n"
    "void main() {\n"
    "    vUv = aPos * 0.5 + 0.5;\n"
    "    gl_Position = vec4(aPos, 0.0, 1.0);\n"
    "}\n";

const char* const kFloorFragment =
    "#version 330\n"
    "uniform sampler2D uTex;\n"
    "in vec2 vUv;\n"
    "out vec4 oColor;\n"
    "void main() {\n"
    "    oColor = texture(uTex, vUv);\n"
    "}\n";

// The quad's texture: a 256 x 256 checkerboard of two greys, filtered linearly.
constexpr int kFloorTextureSide = 256;

// Gives 0 when compiling fails; GL never uses 0 as the name of a shader, so build can test for it.
GLuint FloorCompile(GLenum type, const char* text) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok ? shader : 0;
}

class GlFloorFrame : public FloorFrame {
public:
    ~GlFloorFrame() override {
        if (context_) {
            // The names below belong to the floor's context, so it must be current while they are
            // deleted. The scope ends after the context is gone but before its window is
            // destroyed. Names still 0 are ignored by GL.
            Current current(window_, context_);
            glDeleteProgram(program_);
            glDeleteTextures(1, &texture_);
            glDeleteBuffers(1, &buffer_);
            glDeleteVertexArrays(1, &vao_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool open(int32_t width, int32_t height, bool shown, std::string* error) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail(error);
        window_ = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                   SDL_WINDOW_OPENGL | (shown ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
        if (!window_) return fail(error);
        // Creating a context also makes it current, so the caller's is noted first.
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previousContext = SDL_GL_GetCurrentContext();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        context_ = SDL_GL_CreateContext(window_);
        if (!context_) return fail(error);
        // With a swap interval, a frame's time could show the display's refresh rate instead of
        // the work.
        SDL_GL_SetSwapInterval(0);
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
        const bool built = build();
        if (previousContext) SDL_GL_MakeCurrent(previousWindow, previousContext);
        if (!built && error) *error = "the floor's program or texture was not made";
        return built;
    }

    void draw() override {
        Current current(window_, context_);
        glViewport(0, 0, width_, height_);
        glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(program_);
        glBindVertexArray(vao_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        SDL_GL_SwapWindow(window_);
        // GL may return from the calls above with work still queued; this blocks until it is done.
        glFinish();
    }

    int32_t drawableWidth() const override { return width_; }
    int32_t drawableHeight() const override { return height_; }

private:
    // Makes the floor's context current for a scope and gives the caller's back after it.
    class Current {
    public:
        Current(SDL_Window* window, SDL_GLContext context)
            : window_(SDL_GL_GetCurrentWindow()), context_(SDL_GL_GetCurrentContext()) {
            if (context_ != context) SDL_GL_MakeCurrent(window, context);
            // Set only when another context was current. If there was none, the floor's stays
            // current after the scope.
            restore_ = context_ != context && context_;
        }
        ~Current() {
            if (restore_) SDL_GL_MakeCurrent(window_, context_);
        }
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;

    private:
        SDL_Window* window_;
        SDL_GLContext context_;
        bool restore_ = false;
    };

    bool fail(std::string* error) {
        if (error) *error = SDL_GetError();
        return false;
    }

    bool build() {
        const GLuint vs = FloorCompile(GL_VERTEX_SHADER, kFloorVertex);
        const GLuint fs = FloorCompile(GL_FRAGMENT_SHADER, kFloorFragment);
        if (!vs || !fs) return false;
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        // An attached shader is only marked for deletion here and lives on until the program lets
        // go of it.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint linked = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &linked);
        if (!linked) return false;
        // In strip order: the first three corners make one triangle, the last three the other.
        const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &vao_);
        glBindVertexArray(vao_);
        glGenBuffers(1, &buffer_);
        glBindBuffer(GL_ARRAY_BUFFER, buffer_);
        glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        std::vector<uint32_t> texels(kFloorTextureSide * kFloorTextureSide);
        // Squares are 16 texels wide. At (20, 5) the sum is 1 + 0, odd, so the lighter grey; at
        // (20, 20) it is 2, so the darker.
        for (int y = 0; y < kFloorTextureSide; ++y)
            for (int x = 0; x < kFloorTextureSide; ++x)
                texels[y * kFloorTextureSide + x] = ((x / 16 + y / 16) & 1) ? 0xFF909090u : 0xFF606060u;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kFloorTextureSide, kFloorTextureSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texels.data());
        // Only level 0 exists. The default minifying filter expects mipmaps, and without them the
        // texture would be incomplete and not sample its texels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // glUniform1i writes to the program in use. Unit 0 is the active one by default, where
        // draw binds the texture.
        glUseProgram(program_);
        glUniform1i(glGetUniformLocation(program_, "uTex"), 0);
        return glGetError() == GL_NO_ERROR;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint program_ = 0, texture_ = 0, buffer_ = 0, vao_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace

std::unique_ptr<FloorFrame> OpenFloorFrame(int32_t width, int32_t height, bool shown, std::string* error) {
    auto floor = std::make_unique<GlFloorFrame>();
    if (!floor->open(width, height, shown, error)) return nullptr;
    return floor;
}

}  // namespace plat::gfx
