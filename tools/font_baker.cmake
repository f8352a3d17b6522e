# Renders the DejaVu fonts through FreeType into the engine's bitmap fonts (".fnt" with a DDS
# texture) for content/fonts.
find_package(Freetype REQUIRED)
add_executable(font_baker ${CMAKE_CURRENT_LIST_DIR}/font_baker.cpp)
target_link_libraries(font_baker PRIVATE core Freetype::Freetype)
