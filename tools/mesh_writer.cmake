# Builds the sample models (rigid skinned unit models, static and frame-animated meshes), their
# skins and side textures from the procedural descriptions in content/models with the engine's
# mesh file writers; also loads, animates and draws them through the device as a check.
add_executable(mesh_writer ${CMAKE_CURRENT_LIST_DIR}/mesh_writer.cpp ${CMAKE_CURRENT_LIST_DIR}/png_file.cpp)
target_link_libraries(mesh_writer PRIVATE core)
