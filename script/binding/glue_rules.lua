-- Our rules for the glue that tolua++5.1 generates from the .pkg files; the build loads this file
-- with "-L" before the package is read.
--
-- The stock generator trusts its callers: field and array accessors take any value as 'self',
-- store nil into records and texts (a null dereference), copy texts without terminating them,
-- check text fields as tables, and array setters store values of any kind. Scenario scripts come
-- from other players, so every accessor here checks what it is given and refuses the rest with
-- the usual messages. Objects, numbers and the ownership of heap objects go through the support
-- functions of "script/binding/glue.h".

local function emit(...)
    _cont = nil
    write(...)
    write("\n")
end

local function fail(message)
    error("#" .. message)
end

local function selfError(name)
    return output_error_hook("invalid 'self' in accessing variable '%s'", name)
end

-- What a member declaration holds, as the accessors treat it.
local function fieldKind(decl)
    local basic = isbasic(decl.type)
    if basic == "number" or basic == "boolean" or basic == "cppstring" then
        return basic
    end
    if basic == "string" then
        if decl.dim ~= nil and decl.dim ~= "" then
            return "text"
        end
        return "cstring"
    end
    if basic then
        return "unsupported"
    end
    if decl.ptr == "" then
        return "record"
    end
    if decl.ptr == "*" then
        return "pointer"
    end
    return "unsupported"
end

local function checkClassMember(self, what)
    local class = self:inclass()
    if not class then
        fail("bind " .. what .. " '" .. self.name .. "' as a function: only class members are variables")
    end
    if string.find(self.mod, "^%s*static") then
        fail("static member '" .. self.name .. "' is not supported")
    end
    if string.find(self.mod, "tolua_property") or string.find(self.mod, "tolua_inherits") then
        fail("'" .. self.name .. "': tolua_property and tolua_inherits are not supported")
    end
    return class
end

local function baseType(t)
    return (string.gsub(t, "const%s+", ""))
end

-- Field accessors ---------------------------------------------------------------------------

function classVariable:supcode()
    local class = checkClassMember(self, "variable")
    local owner = self.parent.type
    local kind = fieldKind(self)
    local field = "self->" .. self.name
    local t = baseType(self.type)
    if kind == "cstring" then
        fail("text member '" .. self.name .. "' must be a fixed array or std::string, never char*")
    elseif kind == "unsupported" then
        fail("member '" .. self.name .. "' has a kind the glue does not bind")
    end

    -- getter
    self.cgetname = self:cfuncname("tolua_get")
    emit("/* get function: ", self.name, " of class ", class, " */")
    emit("static int ", self.cgetname, "(lua_State* tolua_S)")
    emit("{")
    emit(" ", owner, "* self = (", owner, "*) ScriptBindingSelf(tolua_S,1,\"", owner, "\");")
    emit(" if (!self) tolua_error(tolua_S,\"", selfError(self.name), "\",NULL);")
    if kind == "number" then
        emit(" tolua_pushnumber(tolua_S,(lua_Number)", field, ");")
    elseif kind == "boolean" then
        emit(" tolua_pushboolean(tolua_S,", field, " ? 1 : 0);")
    elseif kind == "text" then
        emit(" ScriptPushFixedText(tolua_S,", field, ",sizeof(", field, "));")
    elseif kind == "cppstring" then
        emit(" lua_pushlstring(tolua_S,", field, ".data(),", field, ".size());")
    elseif kind == "record" then
        emit(" tolua_pushusertype(tolua_S,(void*)ScriptFieldAddress(", field, "),\"", t, "\");")
    elseif kind == "pointer" then
        emit(" tolua_pushusertype(tolua_S,(void*)", field, ",\"", t, "\");")
    end
    emit(" return 1;")
    emit("}")
    emit("")

    if string.find(self.type, "const%s+") or string.find(self.mod, "tolua_readonly") then
        self.csetname = nil
        return
    end

    -- setter
    self.csetname = self:cfuncname("tolua_set")
    emit("/* set function: ", self.name, " of class ", class, " */")
    emit("static int ", self.csetname, "(lua_State* tolua_S)")
    emit("{")
    emit(" ", owner, "* self = (", owner, "*) ScriptBindingSelf(tolua_S,1,\"", owner, "\");")
    emit(" tolua_Error tolua_err;")
    emit(" if (!self) tolua_error(tolua_S,\"", selfError(self.name), "\",NULL);")
    if kind == "number" then
        emit(" if (!tolua_isnumber(tolua_S,2,0,&tolua_err))")
    elseif kind == "boolean" then
        emit(" if (!tolua_isboolean(tolua_S,2,0,&tolua_err))")
    elseif kind == "text" or kind == "cppstring" then
        emit(" if (!ScriptBindingIsText(tolua_S,2,&tolua_err))")
    elseif kind == "record" then
        emit(" if (!ScriptBindingIsObject(tolua_S,2,\"", t, "\",&tolua_err))")
    elseif kind == "pointer" then
        emit(" if (!tolua_isusertype(tolua_S,2,\"", t, "\",0,&tolua_err))")
    end
    emit("  tolua_error(tolua_S,\"#vinvalid type in variable assignment.\",&tolua_err);")
    if kind == "number" then
        local ct = self.type
        if self.mod ~= "" then
            ct = self.mod .. " " .. self.type
        end
        if isenum(self.type) then
            emit(" ", field, " = (", ct, ")(int) tolua_tonumber(tolua_S,2,0);")
        else
            emit(" ", field, " = (", ct, ") tolua_tonumber(tolua_S,2,0);")
        end
    elseif kind == "boolean" then
        emit(" ", field, " = tolua_toboolean(tolua_S,2,0) != 0;")
    elseif kind == "text" then
        emit(" ScriptCopyFixedText(tolua_S,2,", field, ",sizeof(", field, "));")
    elseif kind == "cppstring" then
        emit(" ScriptCopyText(tolua_S,2,", field, ");")
    elseif kind == "record" then
        emit(" ", field, " = *(", t, "*) tolua_tousertype(tolua_S,2,0);")
    elseif kind == "pointer" then
        emit(" ", field, " = (", t, "*) tolua_tousertype(tolua_S,2,0);")
    end
    emit(" return 0;")
    emit("}")
    emit("")
end

-- Array accessors ---------------------------------------------------------------------------

function classArray:supcode()
    local class = checkClassMember(self, "array")
    local owner = self.parent.type
    local kind = fieldKind({type = self.type, dim = "", ptr = self.ptr})
    local t = baseType(self.type)
    if self.dim == nil or self.dim == "" then
        fail("array '" .. self.name .. "' needs a dimension")
    end
    if kind == "cstring" or kind == "text" or kind == "unsupported" or kind == "pointer" then
        fail("array '" .. self.name .. "' has an element kind the glue does not bind")
    end
    local element = "self->" .. self.name .. "[tolua_index]"

    local function prologue()
        emit(" ", owner, "* self = (", owner, "*) ScriptBindingArraySelf(tolua_S,\"", owner, "\");")
        emit(" int tolua_index;")
        emit(" tolua_Error tolua_err;")
        emit(" if (!self) tolua_error(tolua_S,\"", selfError(self.name), "\",NULL);")
        emit(" if (!tolua_isnumber(tolua_S,2,0,&tolua_err))")
        emit("  tolua_error(tolua_S,\"#vinvalid type in array indexing.\",&tolua_err);")
        -- Arrays count from 1.
        emit(" tolua_index = ScriptBindingArrayIndex(tolua_S,2,(", self.dim, "));")
        emit(" if (tolua_index < 0)")
        emit("  tolua_error(tolua_S,\"array indexing out of range.\",NULL);")
    end

    self.cgetname = self:cfuncname("tolua_get")
    emit("/* get function: ", self.name, " of class ", class, " */")
    emit("static int ", self.cgetname, "(lua_State* tolua_S)")
    emit("{")
    prologue()
    if kind == "number" then
        emit(" tolua_pushnumber(tolua_S,(lua_Number)", element, ");")
    elseif kind == "boolean" then
        emit(" tolua_pushboolean(tolua_S,", element, " ? 1 : 0);")
    elseif kind == "cppstring" then
        emit(" lua_pushlstring(tolua_S,", element, ".data(),", element, ".size());")
    elseif kind == "record" then
        emit(" tolua_pushusertype(tolua_S,(void*)&", element, ",\"", t, "\");")
    end
    emit(" return 1;")
    emit("}")
    emit("")

    if string.find(self.type, "const%s+") then
        self.csetname = nil
        return
    end

    self.csetname = self:cfuncname("tolua_set")
    emit("/* set function: ", self.name, " of class ", class, " */")
    emit("static int ", self.csetname, "(lua_State* tolua_S)")
    emit("{")
    prologue()
    if kind == "number" then
        emit(" if (!tolua_isnumber(tolua_S,3,0,&tolua_err))")
    elseif kind == "boolean" then
        emit(" if (!tolua_isboolean(tolua_S,3,0,&tolua_err))")
    elseif kind == "cppstring" then
        emit(" if (!ScriptBindingIsText(tolua_S,3,&tolua_err))")
    elseif kind == "record" then
        emit(" if (!ScriptBindingIsObject(tolua_S,3,\"", t, "\",&tolua_err))")
    end
    emit("  tolua_error(tolua_S,\"#vinvalid type in variable assignment.\",&tolua_err);")
    if kind == "number" then
        local ct = self.type
        if self.mod ~= "" then
            ct = self.mod .. " " .. self.type
        end
        emit(" ", element, " = (", ct, ") tolua_tonumber(tolua_S,3,0);")
    elseif kind == "boolean" then
        emit(" ", element, " = tolua_toboolean(tolua_S,3,0) != 0;")
    elseif kind == "cppstring" then
        emit(" ScriptCopyText(tolua_S,3,", element, ");")
    elseif kind == "record" then
        emit(" ", element, " = *(", t, "*) tolua_tousertype(tolua_S,3,0);")
    end
    emit(" return 0;")
    emit("}")
    emit("")
end

-- Functions and methods -----------------------------------------------------------------------

-- Only "new" is a constructor here: no "new_local" and no call syntax on the class table.
local stockSupcode = classFunction.supcode
function classFunction:supcode(localConstructor)
    if localConstructor then
        return
    end
    return stockSupcode(self)
end

function classFunction:register(pre)
    if not self:check_public_access() then
        return
    end
    if self.name == "new" and self.parent.flags.pure_virtual then
        return
    end
    output(pre .. 'tolua_function(tolua_S,"' .. self.lname .. '",' .. self.cname .. ');')
end

-- Global variables would become module variables with unchecked accessors.
local stockVariableRegister = classVariable.register
function classVariable:register(pre)
    if not self:inclass() then
        fail("bind variable '" .. self.name .. "' as a function")
    end
    return stockVariableRegister(self, pre)
end

-- Arguments taken by value or by reference must be live objects: nil, and values of objects that
-- are gone, are refused (they would be dereferenced). Pointer arguments still take nil, and a
-- gone object arrives as null.
local stockOutchecktype = classDeclaration.outchecktype
function classDeclaration:outchecktype(narg)
    if self.dim == "" and not isbasic(self.type) and (self.ptr == "" or self.ptr == "&") then
        local t = baseType(self.type)
        local check = "!ScriptBindingIsObject(tolua_S," .. narg .. ',"' .. t .. '",&tolua_err)'
        if self.def ~= "" then
            return "(lua_gettop(tolua_S) >= " .. narg .. " && " .. check .. ")"
        end
        return check
    end
    return stockOutchecktype(self, narg)
end
