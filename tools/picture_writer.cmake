# Draws the intro pictures (generated artwork with the names in the DejaVu fonts) and writes them
# as JPEG for content/pictures.
find_package(Freetype REQUIRED)
add_executable(picture_writer ${CMAKE_CURRENT_LIST_DIR}/picture_writer.cpp)
target_link_libraries(picture_writer PRIVATE core Freetype::Freetype)
