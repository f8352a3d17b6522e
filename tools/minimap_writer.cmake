# Draws a map's two minimap pictures from its description's hex terrain.
add_executable(minimap_writer ${CMAKE_CURRENT_LIST_DIR}/minimap_writer.cpp)
target_link_libraries(minimap_writer PRIVATE model)
