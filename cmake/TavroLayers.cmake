# The build's layers (see ARCHITECTURE.md). Each folder of plug-in code is one static library
# linked only downward. JUCE's modules are INTERFACE libraries that add their sources to every
# target linking them, so no layer links them: a layer takes only their headers and settings
# (tavro_juce_headers), and JUCE is compiled once per product, into the plug-in target and into
# tavro_juce for the tests, tools and benchmarks.

# JUCE options every JUCE build and every file using JUCE headers must agree on.
add_library(tavro_juce_settings INTERFACE)
target_compile_definitions(tavro_juce_settings INTERFACE
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_MODAL_LOOPS_PERMITTED=1)

# Optimisation and warnings, the same for the project's files and JUCE's.
add_library(tavro_build_flags INTERFACE)
target_link_libraries(tavro_build_flags INTERFACE
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# The modules the plug-in uses, as a list for the two JUCE builds.
set(TAVRO_JUCE_MODULES
    juce::juce_audio_utils
    juce::juce_audio_processors
    juce::juce_audio_formats
    juce::juce_gui_basics)

# Their include paths and definitions without their sources.
add_library(tavro_juce_headers INTERFACE)
foreach(module IN LISTS TAVRO_JUCE_MODULES)
    target_include_directories(tavro_juce_headers INTERFACE $<TARGET_PROPERTY:${module},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(tavro_juce_headers INTERFACE $<TARGET_PROPERTY:${module},INTERFACE_COMPILE_DEFINITIONS>)
endforeach()
target_link_libraries(tavro_juce_headers INTERFACE tavro_juce_settings)

set(TAVRO_LINK_CHECK_MAIN ${CMAKE_CURRENT_LIST_DIR}/LinkCheckMain.cpp)

# tavro_add_layer(<name> [JUCE] [LAYERS <layers below>...] [LIBRARIES <libraries>...]
#                 SOURCES <files>...)
#
# A static library of one layer. JUCE: it uses JUCE's headers. LAYERS: the layers it builds
# on, the only project code it may reach. Every layer becomes part of the plug-in and of
# tavro_core. A link check (<name>_link_check) links the layer's objects against the layers
# below and JUCE only, so a reference to a layer above fails the build.
function(tavro_add_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "JUCE" "" "LAYERS;LIBRARIES;SOURCES")

    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${arg_LAYERS} ${arg_LIBRARIES} PRIVATE tavro_build_flags)
    # As the plug-in's own code: nothing exported from the plug-in binary but its entry points.
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

    set(runtime)
    if(arg_JUCE)
        target_link_libraries(${name} PUBLIC tavro_juce_headers)
        set(runtime tavro_juce)
    endif()

    set_property(GLOBAL APPEND PROPERTY TAVRO_LAYERS ${name})

    add_executable(${name}_link_check ${TAVRO_LINK_CHECK_MAIN} $<TARGET_OBJECTS:${name}>)
    target_link_libraries(${name}_link_check PRIVATE ${arg_LAYERS} ${arg_LIBRARIES} ${runtime})
endfunction()

# Every layer, lowest first.
function(tavro_get_layers out_var)
    get_property(layers GLOBAL PROPERTY TAVRO_LAYERS)
    set(${out_var} ${layers} PARENT_SCOPE)
endfunction()
